#pragma once
// "Comparative Margin Report": each client's NCDEX margin on a trade date beside the previous
// date's, client-wise or by group, in the window's own viewer.

#include <QWidget>
#include <memory>

#include "platform/report/report.h"

namespace Ui {
class commarg;
}
namespace report {
class Viewer;
}

class commarg : public QWidget {
    Q_OBJECT
public:
    explicit commarg(QWidget* parent = nullptr);
    ~commarg() override;
    static commarg* open(QWidget* parent);

    // Builds the report of the dates and shows it; nothing when a date is empty.
    void showcompcr();
    // The layouts: client-wise and grouped by GROUPCLIENT.
    static report::Definition layout(bool byGroup);
    report::Viewer* viewer() const { return crv_; }

private:
    std::unique_ptr<Ui::commarg> ui_;
    report::Viewer* crv_ = nullptr;
};
