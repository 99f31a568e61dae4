#pragma once
// "Margin Posting New": the F&O daily margin posting of a margin date, file type and exchange.

#include <QWidget>
#include <memory>

namespace Ui {
class MG13Post_New;
}

class MG13Post_New : public QWidget {
    Q_OBJECT
public:
    explicit MG13Post_New(QWidget* parent = nullptr);
    ~MG13Post_New() override;
    // Modal, from the menu of "Margin Posting".
    static void open(QWidget* parent);

private:
    void proceed();
    std::unique_ptr<Ui::MG13Post_New> ui_;
};
