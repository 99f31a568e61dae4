#pragma once
// "Fotrnmast vs Fotrnmast_Summ": lists the trade keys that the trade summary table lacks.

#include <QWidget>
#include <memory>

namespace Ui {
class FOTRNMAST_SUMM_RECO;
}

class FOTRNMAST_SUMM_RECO : public QWidget {
    Q_OBJECT
public:
    explicit FOTRNMAST_SUMM_RECO(QWidget* parent = nullptr);
    ~FOTRNMAST_SUMM_RECO() override;

    static FOTRNMAST_SUMM_RECO* open(QWidget* parent);

    void Show_Click();

private:
    std::unique_ptr<Ui::FOTRNMAST_SUMM_RECO> ui_;
};
