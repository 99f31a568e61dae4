#pragma once
// "Financial Export", balance form: every account's balance as on a date.

#include <QWidget>
#include <memory>

namespace Ui {
class FinExport;
}

class FinExport : public QWidget {
    Q_OBJECT
public:
    explicit FinExport(QWidget* parent = nullptr);
    ~FinExport() override;
    static FinExport* open(QWidget* parent);

    // "E&xport (F9)".
    void Export();

private:
    std::unique_ptr<Ui::FinExport> ui_;
};
