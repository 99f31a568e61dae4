#pragma once
// "Client List": branch, group, introducers, dealer, sub-branch and the demat and penalty flags of
// many accounts changed at once, row by row or with one value, after the administrator's password.

#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;

namespace Ui {
class ClList;
}

class ClList : public QWidget {
    Q_OBJECT
public:
    explicit ClList(QWidget* parent = nullptr);
    ~ClList() override;

    static void open(QWidget* parent);

    void ShowList();
    void chooseAttribute(const QString& item);  // "For Changing"
    void save();     // "Save(F9)", only while unlocked
    void saveAll();  // "Save All", only while unlocked

private:
    void passwordTest();  // the saves open as the last password entered says
    void saved();  // the message, the value box emptied, the list again
    void applyLocks();
    QList<QStringList> gridRows() const;

    std::unique_ptr<Ui::ClList> ui_;
    QAction* saveItem_ = nullptr;
    QList<QStringList> listed_;
    QSet<int> open_;
    bool unlocked_ = false;
};
