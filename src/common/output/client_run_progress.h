#pragma once
// The progress of a per-client run on screen: the client being done and Cancel, which stops the
// run before the next client.

#include <QString>
#include <memory>

#include "common/output/client_runs.h"

class QProgressDialog;
class QWidget;

namespace common {

class ClientRunProgress : public RunProgress {
public:
    ClientRunProgress(QWidget* parent, const QString& title);
    ~ClientRunProgress() override;
    bool next(const QString& client, int done, int total) override;

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace common
