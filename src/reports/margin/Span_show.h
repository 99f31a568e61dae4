#pragma once
// "Detail": one client's SLB and option legs of a symbol with their spread and non-spread
// quantities and margins, recalculated by "Calculate".

#include <QWidget>
#include <memory>

namespace Ui {
class Span_show;
}

class Span_show : public QWidget {
    Q_OBJECT
public:
    Span_show(const QString& client, const QString& symbol, QWidget* parent = nullptr);
    ~Span_show() override;
    // Modal, on the client and symbol.
    static void open(QWidget* parent, const QString& client, const QString& symbol);

    void SHOWDATA();
    void MTMValue();
    // The total margin of the last calculation.
    double MTMVALUE1 = 0;

private:
    std::unique_ptr<Ui::Span_show> ui_;
    QString client_, symbol_;
};
