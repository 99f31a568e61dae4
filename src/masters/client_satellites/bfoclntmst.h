#pragma once
// "BFO Details": one client's derivatives settings of a client table, shown (SHOWDATA) and saved
// (SAVEDATA).

#include <QDialog>
#include <QMap>
#include <memory>

namespace Ui {
class bfoclntmst;
}

class bfoclntmst : public QDialog {
    Q_OBJECT
public:
    explicit bfoclntmst(QWidget* parent = nullptr);
    ~bfoclntmst() override;

    // Opens modally on the client of the table, after SHOWDATA; "Save" writes with SAVEDATA.
    static void openFor(QWidget* parent, const QString& table, const QString& code);

    // The client code box; the caller writes the code into it first.
    class QLineEdit* clntcode() const;
    void SHOWDATA(const QString& table);
    void SAVEDATA(const QString& table);

    // The field's text (a list's choice, a box's text), by control name.
    QString fieldText(const QString& control) const;
    void setFieldText(const QString& control, const QString& text);

private:
    std::unique_ptr<Ui::bfoclntmst> ui_;
    QMap<QString, QWidget*> fields_;
    QString table_;
};
