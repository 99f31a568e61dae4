#pragma once
// "TM ": keeps the trading-member id map, one id of an exchange and its code at a time.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

class tmid : public QWidget {
    Q_OBJECT
public:
    explicit tmid(QWidget* parent = nullptr);

    // Save: the id and code for the exchange typed.
    void save();

private:
    QComboBox* exchange_;
    QLineEdit *id_, *code_;
    QPushButton *save_, *exit_;
};
