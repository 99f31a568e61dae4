#pragma once
// "Position File Export Span": the open positions of every client as of a date in the SPAN
// position-file layout.

#include <QWidget>
#include <memory>

namespace Ui {
class PositionExpSpan;
}

class PositionExpSpan : public QWidget {
    Q_OBJECT
public:
    explicit PositionExpSpan(QWidget* parent = nullptr);
    ~PositionExpSpan() override;
    static PositionExpSpan* open(QWidget* parent);

    // "&Process" (and the menu's "Import", F9).
    void Process();

private:
    std::unique_ptr<Ui::PositionExpSpan> ui_;
};
