#pragma once
// "Expiry Update": a symbol's contracts of one expiry and exchange moved to a new expiry.

#include <QWidget>
#include <memory>

namespace Ui {
class expupdate;
}

class expupdate : public QWidget {
    Q_OBJECT
public:
    explicit expupdate(QWidget* parent = nullptr);
    ~expupdate() override;

    static expupdate* open(QWidget* parent);

    void Update();

private:
    std::unique_ptr<Ui::expupdate> ui_;
};
