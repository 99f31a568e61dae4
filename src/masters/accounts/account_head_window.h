#pragma once
// What the two account head windows share: fields by control name, the code look-up, showing,
// the pickers, Save, Delete and Refresh. The form (.ui) is the derived window's.

#include <QDialog>

#include "masters/accounts/account_heads.h"

class QAction;

namespace accounts {

class AccountHeadWindow : public QDialog {
    Q_OBJECT
public:
    // Leaving "A/c Code" with a code in it.
    void codeLeft();
    void SHOWDATA();
    void Save();
    void Delete();
    void ref();
    void chooseGroup();
    void chooseBranch();
    void chooseSubBranch();
    void codeHelp();

    const AccountRights& rights() const { return rights_; }

protected:
    AccountHeadWindow(Variant variant, QWidget* parent);
    // Wires the controls of the form once it is set up.
    void bind();
    // The window's fields as an account.
    AccountHead fields() const;
    template <class T>
    T* c(const char* name) const {
        return findChild<T*>(QLatin1String(name));
    }
    // The capital-market window's own steps of Refresh and of choosing a group kind.
    virtual void afterRef() {}

    Variant variant_;
    AccountRights rights_;
    QAction* saveItem_ = nullptr;
    QAction* deleteItem_ = nullptr;
    bool inCode_ = false;
};

}  // namespace accounts
