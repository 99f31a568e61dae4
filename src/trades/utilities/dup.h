#pragma once
// "Delete Duplicate Data": removes duplicated rows of the contract master (of an exchange, from a
// date on), of the daily closing prices or of the underlyings' closing prices (of a date).

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class dup : public QWidget {
    Q_OBJECT
public:
    explicit dup(QWidget* parent = nullptr);

    // Shown modelessly, one at a time (from the expiry-update window's "Duplicate Data Delete").
    static void open(QWidget* parent);

    // The removal of the chosen option, after the question.
    void run();

private:
    QComboBox* exchange_;
    QLineEdit* date_;
    QRadioButton *contracts_, *closingPrices_, *expiryPrices_;
    QPushButton *run_, *exit_;
};
