/*
 * Holds the settings of one field as texts, two flags and a number, each reached through a getter
 * and setter pair. A macro generates the text pairs, so one list ties each property name to the
 * member behind it. Setters store what they are given without checking it.
 */
#pragma once
// Field descriptor of the user-report designer: plain properties, no logic.
// Alan_UnboundCaption and KokTablo_Adi share one storage.

#include <QtCore/QString>

class ClsItemGenel
{
public:
// QX_ITEM_TEXT(Alan_Key, key_) expands to Alan_Key() and setAlan_Key(). The #undef after the list
// keeps the macro out of every file that includes this header.
#define QX_ITEM_TEXT(Name, member)                      \
    QString Name() const { return member; }             \
    void set##Name(const QString &v) { member = v; }
    QX_ITEM_TEXT(Alan_Key, key_)
    QX_ITEM_TEXT(Alan_Adi, adi_)
    QX_ITEM_TEXT(Alan_KaynakTablo, kaynakTablo_)
    QX_ITEM_TEXT(Alan_TabloCaption, tabloCaption_)
    QX_ITEM_TEXT(Alan_FieldSql, fieldSql_)
    QX_ITEM_TEXT(Alan_YardimciTablo, yardimciTablo_)
    QX_ITEM_TEXT(Alan_YardimciTabloAlani, yardimciTabloAlani_)
    QX_ITEM_TEXT(Alan_YardimciTabloLinki, yardimciTabloLinki_)
    QX_ITEM_TEXT(Alan_KullaniciTanimi, kullaniciTanimi_)
    QX_ITEM_TEXT(Alan_SanalAlanAdi, sanalAlanAdi_)
    QX_ITEM_TEXT(Alan_Formul, formul_)
    QX_ITEM_TEXT(Alan_UnboundCaption, unboundCaption_)
    QX_ITEM_TEXT(KokTablo_Adi, unboundCaption_)
    QX_ITEM_TEXT(Secim_Caption, secimCaption_)
#undef QX_ITEM_TEXT

    bool Alan_Visible() const { return visible_; }
    void setAlan_Visible(bool v) { visible_ = v; }
    bool Alan_Sanal() const { return sanal_; }
    void setAlan_Sanal(bool v) { sanal_ = v; }
    qint32 Alan_Siralama() const { return siralama_; }
    void setAlan_Siralama(qint32 v) { siralama_ = v; }

private:
    QString key_, adi_, kaynakTablo_, tabloCaption_, fieldSql_, yardimciTablo_, yardimciTabloAlani_,
        yardimciTabloLinki_, kullaniciTanimi_, sanalAlanAdi_, formul_, unboundCaption_, secimCaption_;
    // Built-in types need these initialisers to avoid indeterminate values; the QString members
    // start empty by themselves.
    bool visible_ = false;
    bool sanal_ = false;
    qint32 siralama_ = 0;
};
