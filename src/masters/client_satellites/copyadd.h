#pragma once
// "Copy Address": the operator names the account whose address the client master copies. However
// the window closes, it hands back the code in its code box.

#include <QDialog>
#include <QVariant>
#include <memory>

namespace Ui {
class copyadd;
}

class copyadd : public QDialog {
    Q_OBJECT
public:
    explicit copyadd(QWidget* parent = nullptr);
    ~copyadd() override;

    // The opener of the table: {v_clientcd}, always.
    static QVariant pick(QWidget* parent, const QVariantMap& inputs = {});

    QString v_clientcd;  // out: the code box's text when the window closed

    void done(int result) override;

private:
    std::unique_ptr<Ui::copyadd> ui_;
};
