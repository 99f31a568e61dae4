/*
 * Declares a dialog that keeps the last loaded switches beside the exchange they came from, so
 * that a save goes back to that exchange.
 */
#pragma once
// "Posting Parameters" of margins: two switches per exchange.

#include <QDialog>
#include <memory>

#include "params/small_params.h"

namespace Ui {
class Margin_Para;
}

class Margin_Para : public QDialog {
    Q_OBJECT
public:
    explicit Margin_Para(QWidget* parent = nullptr);
    ~Margin_Para() override;

    void LoadSwitches();
    void Command1_Click();

private:
    params::Values shown() const;

    std::unique_ptr<Ui::Margin_Para> ui_;
    params::Values loaded_;
    QString loadedExchange_;
};
