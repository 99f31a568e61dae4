#pragma once
// "Account Status Updation": the pending clients entered up to a day whose status is still
// pending; the arrow keys in the list load a client's status and remark, Update writes them back.

#include <QWidget>
#include <memory>

namespace Ui {
class FrmAcStatusUpdate;
}

class FrmAcStatusUpdate : public QWidget {
    Q_OBJECT
public:
    explicit FrmAcStatusUpdate(QWidget* parent = nullptr);
    ~FrmAcStatusUpdate() override;

    static void open(QWidget* parent);

    void show_();   // "Show"
    void update_(); // "Update"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load(int row);
    void clearEdit();

    std::unique_ptr<Ui::FrmAcStatusUpdate> ui_;
};
