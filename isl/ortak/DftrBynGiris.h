#pragma once
// The e-ledger module's entry points: the one door through which the
// ledgers' main windows (and the e-ledger windows among themselves) reach
// the e-ledger documents, by the menu keys of the years after 2018. Every
// window opened here is new, modal and gone when it returns.

#include "ui/forms/ModuleWindow.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace mdlDftrByn {

// The document register: refused with the reason when the taxpayer has no
// activity codes; the month chosen in it is remembered for the next time,
// and the period window of the rest of the ledger is back on the whole
// year afterwards.
void gs_xxx_giderGelirNew(QWidget *parent, const ModuleWindow::Module &module);
// The registration report.
void gs_xxx_evrKayitNew(QWidget *parent);
// The VAT status of the working year (template "kdv_durum" of the
// declarations' report folder, queries "rsGider" and "rsGelir" of the
// ledger `kind`); a missing template is named for 2 seconds. True when
// the report was shown.
bool gs_xxx_rprKdvDurum(QWidget *parent, int kind);
// The upload wizard (kind -1 the user chooses, 0 expense, 1 income); its OK.
[[nodiscard]] bool gf_bln_upload(QWidget *parent, int kind);
// The download wizard (mode 0 fetch, 1 equalise); its OK.
[[nodiscard]] bool gf_bln_download(QWidget *parent, int kind, int mode);
// The counterparty list, and one counterparty card (its key, 0 a new one
// with `number` looked up at the service); the saved card's key, 0 none.
void gs_xxx_cariList(QWidget *parent);
long gf_lng_cariKart(QWidget *parent, long key, const QString &number = QString());
// The pick list (kind 1) searched for `number`: the chosen card's fields
// but its key, as text (null as empty); nothing when none was chosen.
std::optional<QHash<QString, QString>> gf_scr_cariList(QWidget *parent, const QString &number, int kind = 1);
// The sub-type list (2 service-sale, 3 commercial goods).
void gs_xxx_hzmtMal(QWidget *parent, int kind);
// The taxpayer's sub-type lists downloaded from the service, after the question.
void gs_xxx_sistemDownload(QWidget *parent);
// The rent contracts ("Kira İşlemleri") in list mode.
void gs_xxx_kiraList(QWidget *parent);
// The automatic rent run of the years after 2018; false (nothing shown)
// for 2018 and earlier, whose rent rows are the ledger's own.
bool gf_bln_otoKira(QWidget *parent);
// The template wizard in list mode on a side (0 expense, 1 income).
void gs_xxx_wizardList(QWidget *parent, int side);

}  // namespace mdlDftrByn
