#pragma once
// "Financial Export", journal form: the ledger entries of a date range not exported before.

#include <QWidget>
#include <memory>

namespace Ui {
class FinExp;
}

class FinExp : public QWidget {
    Q_OBJECT
public:
    explicit FinExp(QWidget* parent = nullptr);
    ~FinExp() override;
    static FinExp* open(QWidget* parent);

    // "E&xport".
    void Export();

private:
    std::unique_ptr<Ui::FinExp> ui_;
};
