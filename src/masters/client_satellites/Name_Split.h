#pragma once
// "Name Split Utility": the first, middle and last names of the clients that have none yet,
// filled from their full names by the schema's own split.

#include <QWidget>
#include <memory>

namespace Ui {
class Name_Split;
}

class Name_Split : public QWidget {
    Q_OBJECT
public:
    explicit Name_Split(QWidget* parent = nullptr);
    ~Name_Split() override;

    static void open(QWidget* parent);

    // "&Start": splits every client without a first name, showing each in the status line.
    void CmdUpdate_Click();

private:
    std::unique_ptr<Ui::Name_Split> ui_;
};
