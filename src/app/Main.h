#pragma once
// The main window: the menus from which every window opens, the toolbar with the exchange in hand,
// the four status panels, the status timer, the logout and the end of the program.

#include <QMainWindow>
#include <QString>

class QComboBox;
class QLabel;
class QMdiArea;
class QTimer;
class QAction;
class FrmAboutNew;

class Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    // The one main window of the program.
    static Main* instance();

    QMdiArea* mdiArea() const { return mdi_; }
    QComboBox* Combo1() const { return combo_; }
    // Fills the exchange box anew (with the company's exchanges that have a parameter row when
    // `companyExchanges`) and picks SLB, which the list always holds.
    void fillExchanges(bool companyExchanges);
    QTimer* TradeTimer() const { return timer_; }
    FrmAboutNew* splash() const { return splash_; }

    // Status panels 1 to 4.
    void setPanel(int n, const QString& text);
    QString panel(int n) const;
    // Centres panel 4's text.
    void centrePanel(int n);

    // The first activation: splash, company/year list. Later activations do nothing.
    void Form_Activate();
    // "E&xit": the logout; the windows of the session close, and the company/year list comes back.
    void logout();
    // Shows the company/year list (a fresh load of dblist.dbl).
    void showDbList();

    // A menu item or toolbar button by its object name ("Toolbar1_<n>" for button n).
    QAction* item(const QString& objectName) const;
    // Runs what the item does (nothing for a window not built yet); an error is shown, not thrown.
    void trigger(const QString& objectName);

    // Opens a file with the program the desktop associates with its type; reports nothing.
    static void OpenAndExporeFile(const QString& path);

    // Commands that no menu item invokes: the collateral windows, each modeless.
    void ShowScripMaster();
    void ShowScripMerge();
    void ShowSecurityDeposit();
    void ShowCreditsEdit();
    void ShowDpmTransfer();
    void ShowClosingRateImport();
    void ShowSecurityRates();
    void ShowStockValuation();

    // Status refresh countdown (ten ticks between refreshes).
    int countdown() const { return countdown_; }
    void tick();

protected:
    bool event(QEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();

    QMdiArea* mdi_;
    QComboBox* combo_ = nullptr;
    QTimer* timer_ = nullptr;
    QLabel* panels_[4] = {};
    FrmAboutNew* splash_ = nullptr;
    int countdown_ = 10;
};
