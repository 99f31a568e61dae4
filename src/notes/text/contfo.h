#pragma once
// "Contract Note(F&O)": the filters of the text contract notes over the report viewer. View runs
// the broker's layout (or shows the generic note), Dos Print writes and prints, Export writes the
// generic note; each may number the contracts first.

#include <QWidget>
#include <memory>

#include "notes/text/contract_note_filter.h"
#include "notes/text/contract_note_run.h"

namespace Ui {
class contfo;
}
namespace report {
class Viewer;
}

class contfo : public QWidget {
    Q_OBJECT
public:
    explicit contfo(QWidget* parent = nullptr);
    ~contfo() override;
    static contfo* open(QWidget* parent);

    // What the controls hold, read once per action.
    notes::ContractNoteFilter filter() const;
    report::Viewer* crv() const;

    void View();
    void DosPrint();
    void Export();
    // The generic note of the filter in this window's viewer.
    void showcontfo(const notes::ContractNoteFilter& f);

private:
    void load();
    void wire();
    void leaveClientFrom();
    void pickClient();
    // Refuses a layout that is not built yet, before anything is numbered.
    void refuseUnbuilt(const QString& layout) const;
    notes::RunOutcome runLayout(const QString& layout, const notes::ContractNoteFilter& f);

    std::unique_ptr<Ui::contfo> ui_;
};
