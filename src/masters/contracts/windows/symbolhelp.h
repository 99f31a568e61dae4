#pragma once
// "Symbol Help": picks an underlying symbol and its instrument type from the symbol master. One
// picker serves the whole program and keeps its members between showings.

#include <QDialog>
#include <memory>
#include <optional>

namespace Ui {
class symbolhelp;
}

class symbolhelp : public QDialog {
    Q_OBJECT
public:
    explicit symbolhelp(QWidget* parent = nullptr);
    ~symbolhelp() override;

    static symbolhelp& instance();

    struct Choice {
        QString instrumentType;
        QString symbol;
    };
    // The symbols of the type (all when empty); empty when closed without a choice.
    static std::optional<Choice> pick(QWidget* parent, const QString& instrumentType = {});

    QString v_instype;  // in: type filter (empty: all); out: the chosen row's type
    QString V_symbol;   // out: the chosen symbol (kept when closed without a choice)

    void load();
    void search(const QString& text);
    void choose(int row);

    Ui::symbolhelp* form() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::symbolhelp> ui_;
};
