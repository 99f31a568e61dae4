#pragma once
// "Parameters": the parameters of one exchange on four tabs, loaded from and saved into the
// exchange's PARA and PARAMETERS rows. The fields are laid out from the field table.

#include <QHash>
#include <QWidget>
#include <memory>

#include "params/param_fields.h"

namespace Ui {
class PARAM1;
}

class PARAM1 : public QWidget {
    Q_OBJECT
public:
    explicit PARAM1(QWidget* parent = nullptr);
    ~PARAM1() override;

    // From the main menu: opens the window beside the main window (modeless), or brings the open
    // one to the front.
    static PARAM1* open(QWidget* mainWindow);

    // Loads the chosen exchange's rows into the fields.
    void ShowPara();
    // "Save(F9)", "Options" > "Save" and F9.
    void Save();

    QString fieldText(const QString& object) const;
    void setFieldText(const QString& object, const QString& text);

private:
    void buildFields();
    void checkLeftField(const QString& object);

    std::unique_ptr<Ui::PARAM1> ui_;
    QHash<QString, QWidget*> fields_;
    params::FieldTexts loaded_;  // what the fields showed after the last load or save
    QString loadedExchange_;     // the exchange whose rows loaded_ holds; empty when none
    bool checking_ = false;
};
