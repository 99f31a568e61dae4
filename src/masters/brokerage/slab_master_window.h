#pragma once
// What the two brokerage master windows (brokslab and its older form brokslabold) share: their
// controls carry the same names, so one class finds them in either form and runs the client,
// kind, range and rate fields, the new range, Save, Delete and Refresh. The older form has no
// exchange, contract type, symbol, basis, lot minimum or "Delete All Slabs" controls.

#include <QDialog>

#include "masters/brokerage/brokerage_slabs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class SlabMasterWindow : public QDialog {
    Q_OBJECT
public:
    // Leaving the client code box; callers that fill Text1 before the window shows call it too.
    void Text1_LostFocus();
    void Save();
    void Delete();
    void Refresh();
    // The range list of the slab family on screen, its latest entry selected and shown.
    void LoadRanges();
    void ShowRates();
    // The new-range button.
    void NewRange();

protected:
    SlabMasterWindow(QWidget* parent, bool olderForm);
    // Finds the controls of the form (after setupUi) and wires them.
    void wire();

private:
    brokerage::Family family() const;
    void chooseKind();
    void chooseClientId();
    void chooseCommon();
    void pickClient();
    // A change of range, kind, contract type, symbol or exchange ends a new range under way.
    void cancelNewRange();
    void clearRates();

    bool older_;
    QString kind_ = QStringLiteral("NN");
    QString side_;
    QRadioButton *Option1 = nullptr, *Option3 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr,
              *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr, *Text10 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr, *Combo5 = nullptr,
              *Combo6 = nullptr, *Combo7 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* saleCaption = nullptr;
    QLabel* basisMeaning = nullptr;  // what "Fixed Brok" and "Fix Min(In Rs.)" are with the basis shown
    QString shownSymbol_;
};
