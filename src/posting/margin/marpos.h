#pragma once
// "Margin Posting" of the MG13 daily margins: every FOMARGIN row of the current margin date
// posted, the reverse-of date reversed and the day's margin task marked.

#include <QWidget>
#include <memory>

namespace Ui {
class marpos;
}

class marpos : public QWidget {
    Q_OBJECT
public:
    explicit marpos(QWidget* parent = nullptr);
    ~marpos() override;
    static marpos* open(QWidget* parent);

    void MG13_Post();

private:
    std::unique_ptr<Ui::marpos> ui_;
};
