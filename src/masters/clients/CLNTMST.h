#pragma once
// "Client Detail": finds, shows and prepares one client at a time. The code box decides the
// client (an existing one is shown, an unknown code prepares a new client with the company's
// defaults); the display applies the user's field locks; the fields follow the entry rules of
// the record and open the look-ups of other subsystems by name (a look-up nobody registered
// leaves its button disabled). The save reads the window as one record (`record()`).

#include <QVariantMap>
#include <QWidget>
#include <memory>

#include "masters/clients/client_columns.h"
#include "masters/clients/client_data.h"
#include "masters/clients/client_save.h"
#include "security/rights/client_rights.h"

namespace Ui {
class CLNTMST;
}
class QAction;
class QComboBox;
class QTableWidget;

class CLNTMST : public QWidget {
    Q_OBJECT
public:
    explicit CLNTMST(QWidget* parent = nullptr);
    ~CLNTMST() override;

    // The window in the main window's work area (one instance).
    static CLNTMST* open(QWidget* parent);
    // The window modally on a client, shown as leaving the code box shows it.
    static void openOnClient(QWidget* parent, const QString& code);

    // Leaving the code box: shows the client of the code, or prepares a new client under it.
    void clntcode_LostFocus();
    // Shows the client of the code box from the table.
    void SHOWDATA(const QString& table);
    // The settings of the exchange in the exchange box.
    void SHOW_FIXES();
    // The station charges and the serial number.
    void ShowChrg();
    void intrOBY_LostFocus();
    // The new-client reset (Refresh, F2).
    void Command10_Click();
    // F3: the client picker, then the code box.
    void Command1_Click();
    // Save (F9): the code box first when it still has the pending entry.
    void Command9_Click();
    // Delete (Ctrl+D): the client shown, with its rows, once nothing refers to it.
    void Command11_Click();
    // Brokerage Master(F&O) on the client of the code box.
    void m_brokslab_Click();

    // The window's fields, and what the save writes of them.
    clients::Form form() const;
    clients::ClientRecord record() const;
    // The client as the save and the deletion take it.
    clients::ClientInput saveInput() const;
    // The form as the client was shown or prepared.
    const clients::Form& shownForm() const { return shown_; }
    bool isNewClient() const;
    const QString& loadedCode() const { return LoadedCode; }
    const QString& stepNo() const { return StepNo; }
    // The station grid's rows (the spare rows left out).
    QList<clients::StationRow> stations() const;

private:
    void buildFields();
    void buildMenus();
    void wireRules();
    void wireLookups();
    void load();
    // Puts the form into the controls; with `clean`, every record control not in the form is emptied.
    void applyForm(const clients::Form& f, bool clean);
    void applyLocks(const clients::Locks& locks);
    void applyEnabled();
    void fillStationGrid();
    void setGridColumn(int column, const QString& value);
    void processCode();
    // Shows the notices in turn; the focus and the tab follow the last.
    void showNotices(const QList<clients::Notice>& notices);
    void takeUp();  // the window now stands on what it shows: no pending edits
    void markEdited();
    // Something the operator changed differs from the client as shown or prepared.
    bool hasUnsavedChanges() const;
    // Opens a look-up by name; its outputs, or nothing when closed without a choice.
    std::optional<QVariantMap> pick(const QString& name, const QVariantMap& inputs = {}, const QString& primary = {});
    QWidget* control(const QString& name) const { return controls_.value(name); }
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& value);

    std::unique_ptr<Ui::CLNTMST> ui_;
    QHash<QString, QWidget*> controls_;
    QTableWidget* grid1_ = nullptr;
    QTableWidget* grid2_ = nullptr;
    QAction* saveItem_ = nullptr;
    QAction* deleteItem_ = nullptr;

    // Members of the window shared by its procedures.
    QVariantMap ClientRs;   // the client row shown
    QString LoadedCode;     // the code of the new client being prepared
    QString shownCode_;     // the code of the existing client shown
    bool IsNewRecord = false;
    QString ClientTable = QStringLiteral("PARTYMST");
    QString StepNo;
    bool HasMemberStations = false;
    QString LoadedStatus;
    bool CodeBoxEntered = false;
    clients::ClientRights rights_;
    bool saveAllowed_ = false;
    bool deleteAllowed_ = false;

    QList<clients::StationRow> stations_;
    clients::Locks locks_;
    clients::Form shown_;
    QList<clients::StationRow> shownStations_;
    bool edited_ = false;
    bool filling_ = false;
    bool inCodeBox_ = false;
};
