#pragma once
// "Position Export": the brought-forward positions of a day as a pipe-separated file. No menu
// opens it.

#include <QWidget>
#include <memory>

namespace Ui {
class PositionExport;
}

class PositionExport : public QWidget {
    Q_OBJECT
public:
    explicit PositionExport(QWidget* parent = nullptr);
    ~PositionExport() override;

    static PositionExport* open(QWidget* parent);

    void Export();

private:
    std::unique_ptr<Ui::PositionExport> ui_;
};
