#pragma once
// Names in the Turkish order of ICU (the order PostgreSQL's tr-TR collation
// gives), for the tests of every place that sorts texts. No two are equal
// when case is ignored, so the order is fixed on both engines.
#include <QtCore/QStringList>

namespace quxor::testing {

inline QStringList turkishOrder()
{
    return {"100",   "9",       "Ahmet",  "Ahmet (Ltd)", "Asil",    "Aşık",    "Âşık",    "Ayşe_Nur",    "Cem",   "Ceren",
            "Çağla", "Dilek",   "Émile",  "Emin",        "Gül",     "Güneş",   "Hale",    "Hâle",        "Halil", "ılık",
            "Îmran", "Irmak",   "İlker",  "ip",          "Kazım",   "Kâzım",   "Kazma",   "O'Neil",      "Osman", "Oya Nur",
            "Oya-Nur", "Oya.Nur", "Ömer", "Quinn",       "Sema",    "Şule",    "Uğur",    "Ûlfet",       "Umut",  "Ümit",
            "Ünal",  "Weber",   "Xavier", "yıldız",      "Yıldız Ltd.", "Zafer", "Zeynep & Co"};
}

}  // namespace quxor::testing
