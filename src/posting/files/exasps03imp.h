#pragma once
// "Excercised/Assignment File Import(PS03) ": the exercise and assignment lines of a PS03 file as
// trade pairs of the client and the clearing member on the trade date.

#include <memory>

#include "common/window/import_window.h"

namespace Ui {
class exasps03imp;
}

class exasps03imp : public kit::ImportWindow {
    Q_OBJECT
public:
    explicit exasps03imp(QWidget* parent = nullptr);
    ~exasps03imp() override;
    static exasps03imp* open(QWidget* parent);

protected:
    void runImport(const std::function<void(qint64)>& progress) override;

private:
    std::unique_ptr<Ui::exasps03imp> ui_;
};
