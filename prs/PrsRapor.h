#pragma once
// The payroll documents in the payroll module: the report frame of the core
// given the template chooser of the selection tool, the error box and the
// report engine (preview, printer, PDF), and the payslip's run.

#include "prs/core/MdlPrsRapor.h"

class QWidget;

namespace MdlPrsRapor {

// The module's side of a run: templates from the payroll folder with the
// "Son Seçileni Direkt Aç" option, error boxes over `owner`, the engine.
RaporOrtam prsRaporOrtam(QWidget *owner);

// A request on the current employer's year file, firm values and active period.
RaporIstek prsRaporIstek(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history,
                         const QString &pdfPath);

// The payslips of the month (all employees, or `codes` as prsKodlar_str
// gives them) on the current employer: the result code of the frame.
int FRP_Pusula(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history,
               const QString &pdfPath, QWidget *owner = nullptr);

// The statutory forms by name, with the same arguments (the missing-day
// notification and the premium document take no codes).
int FRP_IAB(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history, const QString &pdfPath,
            QWidget *owner = nullptr);
int FRP_IGB(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history, const QString &pdfPath,
            QWidget *owner = nullptr);
int FRP_ClsmBelge(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history,
                  const QString &pdfPath, QWidget *owner = nullptr);
int FRP_Ibraname(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history,
                 const QString &pdfPath, QWidget *owner = nullptr);
int FRP_Istifa(int mode, const QString &templatePath, const QString &codes, quxor::MessageHistory *history, const QString &pdfPath,
               QWidget *owner = nullptr);
int FRP_EGBF(int mode, const QString &templatePath, quxor::MessageHistory *history, const QString &pdfPath, QWidget *owner = nullptr);
int FRP_APHB(int mode, const QString &templatePath, quxor::MessageHistory *history, const QString &pdfPath, QWidget *owner = nullptr);

// The sick-leave papers, always interactive: 403 for picked employees, 404
// (spouse and children) and 405 (parents too) for one employee's relative
// chosen after the picker; the picker's date is the paper's. `ignored` is
// kept for the callers' argument list.
int FRP_Vizite(int kind, const QString &ignored, QWidget *owner = nullptr);
// The relative chooser (the selection tool's relative mode): the kind and
// row id of the chosen relative of `code`; false when cancelled or quitting.
[[nodiscard]] bool prPrsSelectYkn_bln(QWidget *owner, int relativeKind, const QString &code, const QString &caption, int &relative,
                                      qint64 &relativeRowId);

// Any member the same way (the statutory forms of the main window's keys).
int FRP_Calistir(const RaporUye &member, int mode, const QString &templatePath, const QString &codes,
                 quxor::MessageHistory *history, const QString &pdfPath, QWidget *owner = nullptr);

}  // namespace MdlPrsRapor
