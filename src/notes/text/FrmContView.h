#pragma once
// "Contract Note View": the contract numbers of the contract-note window's date and client range,
// for viewing only.

#include <QDialog>
#include <memory>

#include "notes/text/contract_note_filter.h"

namespace Ui {
class FrmContView;
}

class FrmContView : public QDialog {
    Q_OBJECT
public:
    FrmContView(const notes::ContractNoteFilter& filter, QWidget* parent = nullptr);
    ~FrmContView() override;
    // Shows the list modally; returns when it is closed.
    static void showFor(QWidget* parent, const notes::ContractNoteFilter& filter);

private:
    std::unique_ptr<Ui::FrmContView> ui_;
};
