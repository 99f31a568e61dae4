#pragma once
// "Client Detail": the clients with address, first bank and PAN, of an opening period and/or
// active in a second period, viewed, printed as text or exported.

#include <QWidget>
#include <memory>

#include "masters/client_satellites/client_print.h"

namespace Ui {
class ClientList_Ins_Frm;
}

class ClientList_Ins_Frm : public QWidget {
    Q_OBJECT
public:
    explicit ClientList_Ins_Frm(QWidget* parent = nullptr);
    ~ClientList_Ins_Frm() override;

    static void open(QWidget* parent);

    common::ReportRequest showREPORT() const;
    bool View();
    bool DosPrint();
    bool Export();
    static inline bool showViewer = true;

private:
    std::unique_ptr<Ui::ClientList_Ins_Frm> ui_;
};
