#pragma once
// "F&O Symbol Close": the SLB positions of the exchange still open on an expiry date closed at the
// symbol's close of that date.

#include <QWidget>
#include <memory>

namespace Ui {
class FOClose;
}

class FOClose : public QWidget {
    Q_OBJECT
public:
    explicit FOClose(QWidget* parent = nullptr);
    ~FOClose() override;

    static FOClose* open(QWidget* parent);

    void Process();

private:
    std::unique_ptr<Ui::FOClose> ui_;
};
