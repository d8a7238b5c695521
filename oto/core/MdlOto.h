#pragma once
// The office's tax-file queries and the small services the office windows
// share. Every code reaches its statement as a bound value.

#include "common/services/ServiceDb.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace MdlOto {

// A field name as callers write it, "[Adı]" or "Adı": without its brackets.
QString unbracketed(QString name);

// The office's own client code in its tax file.
QString maliMusavirKodu();
bool OTO_IsMaliMusavir(const QString &code);

// One field of a tax type (Vergi_Turleri, the name with or without brackets);
// Empty (an invalid QVariant) for a missing code or an unknown field, Null
// when the stored value is Null. `cn` empty: the broker's tax file (kind 1).
QVariant gVrgBilgi(const QString &taxCode, const QString &field, const ServiceDb::Connection &cn = {});
// Whether a client or a client group of that code exists; false on a failed read.
[[nodiscard]] bool ISMukExist(const QString &code, const ServiceDb::Connection &cn = {}, bool *ok = nullptr);
[[nodiscard]] bool ISGrupExist(const QString &code, const ServiceDb::Connection &cn = {}, bool *ok = nullptr);

// The non-empty values (Null counts as empty) joined by single blanks, at
// most 255 characters.
QString puAdresBirlestir_str(const QVariant &a, const QVariant &b, const QVariant &c);

// The number after `documentNo`; an empty one continues from the stored
// "MAKBUZ" / "FATURA NO" of the tax file. "" with `ok` false when there is
// no next number (or the stored one cannot be read).
QString puSonrakiBelgeNo_str(const QString &documentNo, const ServiceDb::Connection &cn = {}, bool *ok = nullptr);

// The office's own ledger from its firm values: 3 (invoices) or 5
// (receipts), anything else 0.
int puEntegrasyonTip_int();
int entegrasyonTipi(const QVariant &officeIntegration);
// 1 when the office names an e-document integrator.
int puEntegratorVar_int();

// The firm table of a linked ledger kind (2, 3, 5), "" for another kind.
QString entegrasyonFirmaTablosu(int moduleKind);
// The day a posting into a client's linked company may carry: `date` moved
// into the firm's İlk Tarih … Son Tarih, then past its official print
// (Resmi Döküm Tarihi) within the same year; "Error" when there is none,
// no connection or the firm row cannot be read. The date text is
// "dd.MM.yyyy".
QString OTO_EntTarihKontrol(int moduleKind, const ServiceDb::Connection &linked, const QString &dateText);

}  // namespace MdlOto
