// The SQL texts the program's modules write, with values in place of their
// variable parts, run through the dialect on both engines against the tables
// they need. Each text either runs, or is refused by the layer with the name
// of the construct the calling code must change; none may reach an engine
// and fail there unless the case says so.
#include "DataFixture.h"

#include <iostream>

using namespace datatest;
using namespace mdlDatabaseAdo;

namespace {

// A row of kTables: the test passes both strings to DBCreateTable before it seeds any rows or runs
// any text. A text that names a table or column not listed here would fail at the engine and be
// counted as EngineFails, so a new text needs its tables and columns added first.
// MUH_SihirbazHesap is left out on purpose of order: one of the texts creates it.
struct TextTable
{
    // Written bare, without the square brackets the texts may put around it, even where the name
    // holds parentheses as in (R)MUH_YevmiyeAna. Case need not match the texts: RPR_Pusula is read
    // as rpr_pusula by a text expected to run on both engines.
    const char *name;
    // Columns are parted by a bar, and each gives name, type and, for TXT, a width: "Hesap
    // Kodu,TXT,20|Seviye,BYTE" would make two columns. A long list is split over adjacent literals
    // that the compiler joins, so each piece but the last must end with its bar, or two columns
    // would merge into one.
    const char *columns;  // in the layout of DBCreateTable
};

// Every table the texts read or write, with the columns they name.
const TextTable kTables[] = {
    {"MUH_Firma", "Adı,TXT,40|Resmi Döküm Tarihi,DATE"},
    {"MUH_HesapPlani", "Hesap Kodu,TXT,20|Hesap Adı,TXT,50|Muavin Hesap,BOOLEAN|Seviye,BYTE"},
    {"MUH_YevmiyeAna", "RowID,LNG|Tarih,DATE|Kontrol,BOOLEAN|Fiş Tipi,LNG|Kaynak Program,LNG|SpclTag,TXT,50|Fiş No,LNG"},
    {"MUH_YevmiyeDetay", "RowId,LNG|YevmiyeRowID,LNG|Hesap Kodu,TXT,20|BA,LNG|Tutar,DBL|Açıklama,TXT,100"},
    {"(R)MUH_YevmiyeAna", "RowId,COUNTER"},
    {"RPR_Mizan", "Hesap Kodu,TXT,20|Borç,DBL|Alacak,DBL"},
    {"MUH_XX_BA", "RowId,LNG|Adı,TXT,20"},
    {"MUH_SihirbazDetay", "RowId,LNG|SihirbazRowID,LNG|Hesap Kodu,TXT,20|Özel Kod 3,TXT,20"},
    {"MUH_KiraDetay", "KiraId,LNG|İlk Tarih,DATE|Son Tarih,DATE|Tutar,DBL"},
    {"MUH_FisTipi", "RowId,LNG|Adı,TXT,30|Mahsup Sihirbazı,BOOLEAN|Sıralama,LNG"},
    {"MUH_Byn_KesinMizan", "hKod,TXT,10|Borç,DBL"},
    {"Byn_KesinMizan", "hKod,TXT,10"},
    {"tbl_kebiræ", "fld_str_hKodAnaæ,TXT,10|fld_dbl_borcæ,DBL|fld_dbl_alacakæ,DBL"},
    {"DBS_Demirbas", "Kodu,TXT,10|Alış Tarihi,DATE|Satış Tarihi,DATE"},
    {"DBS_Hareketler", "fld_00_recordTimeæ,DBL|Tarih,DATE"},
    {"ISL_Grup", "RowId,LNG|Grup Adı,TXT,30|Gider,BOOLEAN|Gelir,BOOLEAN"},
    {"ISL_Gelir", "RowID,LNG|Tarih,DATE"},
    {"ISL_Gider", "RowID,LNG|Tarih,DATE"},
    {"ISL_TevkOran", "Oran,TXT,10"},
    {"STK_Stok", "Kodu,TXT,20|Adı,TXT,40"},
    {"STK_Hareket", "RowId,LNG|KayıtId,LNG|BA,LNG|Toplam Tutar,DBL"},
    {"tbl_vergiDairesiæ", "fld_02_kodæ,TXT,5|fld_02_adæ,TXT,40"},
    {"PRS_Firma", "Haftasonu Tatil Günleri,TXT,7"},
    {"PRS_EkOdeme", "RowId,LNG|Tutar,DBL"},
    {"PRS_Personel_Aile", "RowId,LNG|PersonelId,LNG"},
    {"RPR_Pusula", "No,LNG"},
    {"Mukellef", "Mükellef Kodu,TXT,10|Soyadı (Ünvanı),TXT,40|Adı,TXT,30|Grup,TXT,5|Kayıt Tarihi (SM veya SMMM),DATE|"
                 "Özel Kod 1,TXT,10|Özel Kod 2,TXT,10|Özel Kod 3,TXT,10"},
    {"Mukellef_Grup", "Kodu,TXT,5|Grup Adı,TXT,30"},
    {"Vergi_Hareketleri", "Mükellef Kodu,TXT,10|Vergi Kodu,TXT,5|Ay,LNG|ISIslem,BOOLEAN|ISBeyan,BOOLEAN|ISTahakkuk,BOOLEAN|"
                          "IsTahsilat,BOOLEAN|ISÖdeme,BOOLEAN|Beyan Tutar,DBL|Beyan Tutar 1047,DBL|Beyan Tutar 1048,DBL|"
                          "Tahsilat Tutar,DBL|Tahsilat Tutar 1047,DBL|Tahsilat Tutar 1048,DBL|Tahsilat Tutar Fark,DBL|"
                          "Ödeme Tutar,DBL|Ödeme Tutar 1047,DBL|Ödeme Tutar 1048,DBL|Tahakkuk Tarihi,DATE|Tahakkuk Açıklama,TXT,50|"
                          "Tahsilat Tarihi,DATE|Tahsilat Açıklama,TXT,50|Ödeme Tarihi,DATE|Ödeme Açıklama,TXT,50"},
    {"Vergi_Turleri", "Kodu,TXT,5|Adı,TXT,40|Tipi,LNG"},
    {"Vergi_Daireleri", "Kodu,TXT,5|Adı,TXT,40"},
    {"OTO_XX_Vergi_Donemi", "RowId,LNG|Adı,TXT,30"},
    {"Noter_Bilgi", "RowId,LNG|Adı,TXT,30"},
};

const char *const kSeed[] = {
    "INSERT INTO MUH_Firma ( Adı ) VALUES ( 'Deneme Ltd' )",
    "INSERT INTO MUH_HesapPlani VALUES ( '100', 'KASA', False, 1 ), ( '100.01', 'Merkez', True, 2 ), ( '600', 'Satışlar', False, 1 )",
    "INSERT INTO MUH_YevmiyeAna VALUES ( 1, 45383, True, 2, 2, '[KR:12]', 1 ), ( 2, 45400, False, 1, 0, '', 2 )",
    "INSERT INTO MUH_YevmiyeDetay VALUES ( 1, 1, '100.01', 0, 100.5, 'Nakit' ), ( 2, 1, '600', 1, 100.5, NULL ), ( 3, 2, '100.01', 1, 7, 'x' )",
    "INSERT INTO MUH_SihirbazDetay VALUES ( 1, 1, '120', '120' ), ( 2, 1, '600', '' )",
    "INSERT INTO MUH_KiraDetay VALUES ( 1, 45292, 45657, 2500 )",
    "INSERT INTO MUH_FisTipi VALUES ( 1, 'Mahsup', True, 2 ), ( 2, 'Tahsil', False, 1 ), ( 3, 'Açılış', True, 1 )",
    "INSERT INTO Vergi_Turleri VALUES ( '0015', 'KDV', 1 ), ( '0003', 'Muhtasar', 2 )",
    "INSERT INTO Mukellef ( [Mükellef Kodu], [Soyadı (Ünvanı)], Adı, Grup ) VALUES ( 'M1', 'Işık', 'Ayşe', 'G1' ), ( 'M2', 'Çelik', NULL, 'G2' )",
    "INSERT INTO Vergi_Hareketleri ( [Mükellef Kodu], [Vergi Kodu], Ay, ISIslem, ISBeyan, IsTahsilat, ISÖdeme, [Beyan Tutar], "
    "[Beyan Tutar 1047], [Beyan Tutar 1048], [Tahsilat Tutar], [Tahsilat Tutar 1047], [Tahsilat Tutar 1048], [Tahsilat Tutar Fark] ) "
    "VALUES ( 'M1', '0015', 3, True, True, False, False, 100, 0, 0, 10, 0, 0, 0 )",
};

// How one text ended. Refused means the status code was DbUnsupported; EngineFails stands for
// every other failure, whatever its code, so a plain mistake in a text or a missing table lands
// there as well. The enum is unscoped, so a mismatch is reported with the numbers 0, 1 and 2 in
// the order given here.
enum Outcome { Runs, Refused, EngineFails };

// One text with its expected outcome on each engine. The defaults let a row of two strings mean
// that it runs on both; a row that differs lists the outcomes in field order, SQLite first. The
// registration cut-off row, for instance, gives Runs, EngineFails and needs no name, because
// neither engine is expected to refuse it.
struct SqlText
{
    // Serves as the label in failure messages and has no effect on the outcome, so it should tell
    // similar texts apart.
    const char *where;  // the module's routine
    // The first word decides the path: text starting with SELECT or TRANSFORM in capitals is
    // opened as a record set, anything else is executed. A leading blank or a lower-case keyword
    // would send a query down the wrong path.
    const char *sql;
    // Expected when the suite runs on SQLite; pg() picks between this and the next field.
    Outcome sqlite = Runs;
    // Kept apart from the SQLite outcome because PostgreSQL is stricter about types: the
    // registration cut-off has an IIF with the number -1 in one branch and a comparison in the
    // other, and is expected to run on SQLite but fail here.
    Outcome pg = Runs;
    // Looked for in the status message after a refusal. The search is case-sensitive, so the name
    // must be spelled as the message spells it.
    const char *refusedName = "";  // the construct named in the refusal
};

// All rows share one connection and one database, so their order counts. The working table text
// creates MUH_SihirbazHesap with SELECT INTO, adding the column Sonuç, and the three updates after
// it need that table: the first turns the seeded account '120' into '120.01', the last writes to
// Sonuç. Moved ahead of it, they would have no table to update. The DELETE texts also change what
// later rows would read, which does no harm because results are not compared.
const SqlText kTexts[] = {
    {"trial balance report", "SELECT * FROM [RPR_Mizan] ORDER BY [Hesap Kodu] "},
    {"ledger settings", "SELECT TOP 1 * FROM MUH_Firma"},
    {"voucher reservation", "SELECT * FROM [(R)MUH_YevmiyeAna]"},
    {"empty voucher-line shape", "SELECT TOP 1 * FROM MUH_YevmiyeDetay WHERE 0"},
    {"debit/credit list", "SELECT [RowId],[Adı],IIF([RowId]=0,7,6) FROM [MUH_XX_BA]"},
    {"voucher totals", "SELECT ROUND(SUM(IIF([BA] = 0, [Tutar], 0)), 2), ROUND(SUM(IIF([BA] = 1, [Tutar], 0)), 2) FROM MUH_YevmiyeDetay "
                       "WHERE ( [YevmiyeRowID] = 1 )"},
    {"wizard: accounts with a balance",
     "SELECT H.[Hesap Kodu] FROM MUH_HesapPlani H WHERE ( [Muavin Hesap] = True ) AND ( H.[Hesap Kodu] IN ( SELECT hKod FROM ( "
     "SELECT YD.[Hesap Kodu] AS hkod, ROUND( SUM( IIF (YD.BA = 0, YD.Tutar, -YD.Tutar) ), 2 ) FROM MUH_YevmiyeDetay YD, MUH_YevmiyeAna YA "
     "WHERE ( YA.RowID = YD.YevmiyeRowID ) AND ( YA.Kontrol = True ) AND ( YA.Tarih <= 45400 ) AND ( YD.[Hesap Kodu] LIKE '100%' ) "
     "GROUP BY YD.[Hesap Kodu] HAVING ROUND( SUM( IIF (YD.BA = 0, YD.Tutar, -YD.Tutar) ), 2 ) <> 0 ) ) )"},
    {"wizard: working table", "SELECT *, CDBL(0) AS Sonuç INTO MUH_SihirbazHesap FROM MUH_SihirbazDetay WHERE ( SihirbazRowID = 1 ) ORDER BY RowId"},
    {"wizard: account in the working table", "UPDATE MUH_SihirbazHesap SET [Hesap Kodu] = '120.01' WHERE ( [Hesap Kodu] = '120' )"},
    {"wizard: special code", "UPDATE MUH_SihirbazHesap SET [Özel Kod 3] = '120.01' WHERE ( [Özel Kod 3] = '120' )"},
    {"wizard: results cleared", "UPDATE MUH_SihirbazHesap SET Sonuç = 0"},
    {"inflation: monthly debits",
     "SELECT MONTH( YA.Tarih ) AS xxAy, SUM( YD.Tutar ) AS xxTutar1 FROM MUH_YevmiyeAna YA INNER JOIN MUH_YevmiyeDetay YD "
     "ON ( YA.RowId = YD.YevmiyeRowId ) WHERE ( YA.Tarih <= 45657 ) AND ( YA.Kontrol = True ) AND ( YA.[Fiş Tipi] IN ( 4,2,3 ) ) "
     "AND ( YD.[Hesap Kodu] = '100.01' ) AND ( YD.BA = 0 ) GROUP BY MONTH( YA.Tarih )"},
    {"rent: already posted",
     "SELECT COUNT(*) FROM MUH_YevmiyeAna WHERE ( Kontrol = True ) AND ( [Kaynak Program] = 2 ) AND ( MONTH(Tarih) = 4 ) "
     "AND ( SpclTag = '[KR:12]' )"},
    {"rent: covering period", "SELECT * FROM MUH_KiraDetay WHERE ( KiraId = 1 ) AND ( 45390 BETWEEN CLNG([İlk Tarih]) AND CLNG([Son Tarih]) )"},
    {"wizard voucher types", "SELECT * FROM MUH_FisTipi WHERE ( [Mahsup Sihirbazı] = True ) ORDER BY Sıralama "},
    {"checked vouchers", "SELECT YA.* FROM [MUH_YevmiyeAna] YA WHERE ( YA.[Kontrol]=-1 ) "},
    {"first voucher date", "SELECT TOP 1 [Tarih] FROM [MUH_YevmiyeAna] "},
    {"official print date", "UPDATE [MUH_Firma] SET [Resmi Döküm Tarihi]=45383"},
    {"sub-ledger flag", "SELECT [Muavin Hesap] FROM MUH_HesapPlani WHERE ( [Hesap Kodu] = '100' )"},
    {"sub-ledger lines",
     "SELECT * FROM MUH_YevmiyeDetay WHERE ( [YevmiyeRowID] IN ( SELECT [RowId] FROM [MUH_YevmiyeAna] WHERE ( Kontrol = -1 ) ) ) "
     "AND ( [Hesap Kodu] LIKE '100%' ) "},
    {"main-account range", "SELECT MIN( [Hesap Kodu] ) AS [hMin], MAX( [Hesap Kodu] ) AS [hMax] FROM [MUH_HesapPlani] WHERE ( LEN( [Hesap Kodu] ) = 3 ) "},
    {"ledger summary", "SELECT fld_str_hKodAnaæ, SUM( fld_dbl_borcæ ) AS fld_dbl_borcæ,SUM(fld_dbl_alacakæ) AS fld_dbl_alacakæ FROM tbl_kebiræ "
                       "GROUP BY fld_str_hKodAnaæ "},
    {"final trial balance",
     "SELECT LEFT( YDTY.[Hesap Kodu], 3 ) AS [hKod], ROUND( SUM( IIF( YDTY.[BA] = 0,  YDTY.[Tutar], 0 ) ), 2 ) AS [bToplam], "
     "ROUND( SUM( IIF( YDTY.[BA] = 1,  YDTY.[Tutar], 0 ) ), 2 ) AS [aToplam] FROM MUH_YevmiyeDetay AS YDTY,  MUH_YevmiyeAna AS YANA "
     "WHERE (YANA.[RowId] = YDTY.[YevmiyeRowID] ) AND ( YANA.[Kontrol] = True ) AND ( YANA.[Tarih] BETWEEN 45292 AND 45657 ) "
     "AND ( YANA.[Fiş Tipi] IN ( 1, 2 ) ) AND ( LEFT( YDTY.[Hesap Kodu], 3 ) BETWEEN '100' AND '799' ) GROUP BY LEFT( YDTY.[Hesap Kodu], 3 )"},
    {"final trial balance cleared", "DELETE * FROM Byn_KesinMizan"},
    {"final trial balance rest", "SELECT * FROM [MUH_Byn_KesinMizan] WHERE ( NOT [hKod] IN ( '100', '120' ) ) "},
    {"assets held on a date",
     "SELECT * FROM DBS_Demirbas WHERE ( 45383 BETWEEN [Alış Tarihi] AND IIF( ISNULL([Satış Tarihi]), DATEADD('yyyy',50,NOW), [Satış Tarihi] ) )",
     Refused, Refused, "DATEADD"},
    {"last asset movement", "SELECT MAX(fld_00_recordTimeæ) FROM DBS_Hareketler"},
    {"first movement of a year", "SELECT MIN( Tarih ) FROM DBS_Hareketler WHERE ( YEAR(Tarih) = 2024 )"},
    {"expense groups", "SELECT RowId, [Grup Adı], 0 FROM ISL_Grup WHERE ( Gider = True ) "},
    {"book dates", "SELECT [Tarih] FROM [ISL_Gider] WHERE ( [RowID] > 0 ) UNION ALL SELECT [Tarih] FROM [ISL_Gelir]"},
    {"withholding rates", "SELECT * FROM [ISL_TevkOran] WHERE [Oran]<>'(Yok)'"},
    {"stock cards with the filter marker", "SELECT * FROM [STK_Stok] \u00B7 ORDER BY [Kodu]"},
    {"unsaved book rows", "DELETE * FROM [ISL_Gider] WHERE ( [RowID] = 0 )"},
    {"stock lines of a book row",
     "SELECT COUNT(*) AS [lCount], SUM([Toplam Tutar]) AS [lTutar] FROM [STK_Hareket] WHERE ( [KayıtId] = 5 ) AND ( [BA] = 0 ) "},
    {"tax offices", "SELECT [fld_02_kodæ], [fld_02_adæ], 0 FROM tbl_vergiDairesiæ"},
    {"weekend days", "SELECT TOP 1 [Haftasonu Tatil Günleri] FROM [PRS_Firma] "},
    {"extra payments", "SELECT * FROM [PRS_EkOdeme] ORDER BY [RowId] "},
    {"family members", "SELECT COUNT(*) FROM [PRS_Personel_Aile] WHERE ( [PersonelId] = 3 )"},
    {"payslip rows, name in another case", "SELECT COUNT(*) FROM rpr_pusula"},
    {"all clients", "SELECT [Mükellef Kodu] FROM [Mukellef] ORDER BY [Mükellef Kodu]"},
    {"clients of groups", "SELECT [Mükellef Kodu] FROM [Mukellef] WHERE ( [Grup] IN ( 'G1', 'G2' ) ) "},
    {"obligation with its client",
     "SELECT * FROM [Vergi_Hareketleri],[Mukellef] WHERE ( [Vergi_Hareketleri].[Vergi Kodu] = '0015' ) "
     "AND ( [Vergi_Hareketleri].[Mükellef Kodu] = 'M1' )AND ( [Vergi_Hareketleri].[Ay] = 3 ) "
     "AND ( [Vergi_Hareketleri].[Mükellef Kodu] = [Mukellef].[Mükellef Kodu] ) "},
    {"registration cut-off",
     "SELECT COUNT(*) FROM [Mukellef] AS MK WHERE ( MK.[Grup] = 'G1' ) "
     "AND ( IIF( IsNull( MK.[Kayıt Tarihi (SM veya SMMM)] ), -1, CLNG( MK.[Kayıt Tarihi (SM veya SMMM)] ) <= 45383 )) ",
     Runs, EngineFails},
    {"client's year by month",
     "SELECT FORMAT(DATESERIAL(2007,[Ay],1),'mm - mmmm') AS [Ay], [ISBeyan] AS [B] FROM [Vergi_Hareketleri] WHERE ( [ISIslem] = True ) "
     "AND ( [Mükellef Kodu] = 'M1' ) ",
     Refused, Refused, "FORMAT"},
    {"monthly tax state",
     "SELECT MK.[Mükellef Kodu], MK.[Soyadı (Ünvanı)] &  ' ' & MK.[Adı] AS [Ünvanı], "
     "VH.[Beyan Tutar] + VH.[Beyan Tutar 1047] + VH.[Beyan Tutar 1048] AS [Tahakkuk Tutarı], VH.[Tahakkuk Tarihi], VH.[Tahakkuk Açıklama], "
     "VH.[Tahsilat Tutar] + VH.[Tahsilat Tutar 1047] + VH.[Tahsilat Tutar 1048] AS [Tahsilat Tutarı], VH.[Tahsilat Tarihi], "
     "VH.[Tahsilat Açıklama], VH.[Ödeme Tutar] + VH.[Ödeme Tutar 1047] + VH.[Ödeme Tutar 1048] AS [Ödeme Tutarı],VH.[Ödeme Tarihi], "
     "VH.[Ödeme Açıklama], MK.[Özel Kod 1], MK.[Özel Kod 2], MK.[Özel Kod 3] FROM [Vergi_Hareketleri] AS VH, [Mukellef] AS MK "
     "WHERE ( MK.[Mükellef Kodu] = VH.[Mükellef Kodu] ) AND ( VH.[Vergi Kodu] = '0015' ) AND ( VH.[Ay] = 3 ) AND ( VH.[ISIslem] = -1 ) "},
    {"cross table of declarations",
     "TRANSFORM SUM([Beyan Tutar] + [Beyan Tutar 1047] + [Beyan Tutar 1048]) AS [Toplam] SELECT [Mükellef Kodu] FROM [Vergi_Hareketleri] "
     "WHERE ( [Ay] = 3 ) GROUP BY [Mükellef Kodu] PIVOT [Vergi Kodu]",
     Refused, Refused, "TRANSFORM"},
    {"general state: totals", "SELECT [Vergi Kodu] , COUNT(*) AS [Toplam] FROM [Vergi_Hareketleri] WHERE ( [Ay] = 3 ) AND ( [ISIslem] = True ) "
                              "GROUP BY [Vergi Kodu]"},
    {"general state: held money",
     "SELECT [Vergi Kodu], SUM( [Tahsilat Tutar] + [Tahsilat Tutar 1047] + [Tahsilat Tutar 1048] ) AS [Emanet Para] FROM [Vergi_Hareketleri] "
     "WHERE ( [Ay] = 3 ) AND ( [ISÖdeme] = False ) AND ( [ISIslem] = True ) GROUP BY [Vergi Kodu]"},
    {"monthly payments",
     "SELECT VH.[Mükellef Kodu], VT.[Kodu] AS [Vergi Kodu], VT.[Kodu] & ' ' & VT.[Adı] AS [Vergi], "
     "VH.[Beyan Tutar] + VH.[Beyan Tutar 1047] + VH.[Beyan Tutar 1048] + VH.[Tahsilat Tutar Fark] AS [Tutar], VH.[IsTahsilat], "
     "IIF( [IsTahsilat], 0, VH.[Beyan Tutar] + VH.[Beyan Tutar 1047] + VH.[Beyan Tutar 1048] + VH.[Tahsilat Tutar Fark] ) AS [Tahsil] "
     "FROM [Vergi_Hareketleri] AS VH, [Vergi_Turleri] VT WHERE ( VH.[Mükellef Kodu] IN ( 'M1' ) ) AND ( VH.[Vergi Kodu] = VT.[Kodu] ) "
     "AND ( VH.[ISIslem] = True ) AND ( VH.[ISBeyan] = True ) "
     "AND ( VH.[Beyan Tutar] + VH.[Beyan Tutar 1047] + VH.[Beyan Tutar 1048] + VH.[Tahsilat Tutar Fark] > 0 ) AND ( VH.[Ay] = 3 ) "},
    {"tax offices with an empty first entry",
     "SELECT TOP 1 '', '(Yok)', 0 FROM Vergi_Daireleri UNION ( SELECT Kodu, Adı, 0 FROM Vergi_Daireleri ORDER BY Adı )",
     Refused, Refused, "UNION"},
    {"statistics: total",
     "SELECT COUNT(*) FROM [Vergi_Hareketleri] AS VH, [Mukellef] AS MK WHERE ( VH.[Vergi Kodu] = '0015' ) AND ( VH.[Ay] = 3 ) "
     "AND ( VH.[Mükellef Kodu] = MK.[Mükellef Kodu] ) "},
    {"taxpayer list with none",
     "SELECT '', '(Hiçbiri)', 0 FROM [Mukellef] UNION SELECT [Mükellef Kodu], '(' & [Mükellef Kodu] & ') ' & [Soyadı (Ünvanı)] & ' ' & [Adı], 0 "
     "FROM [Mukellef] "},
    {"taxpayer groups", "SELECT Kodu, [Grup Adı], 0 FROM Mukellef_Grup "},
    {"tax periods", "SELECT RowId, RowId & ' - ' & Adı, 0 FROM OTO_XX_Vergi_Donemi "},
    {"client card rows", "SELECT *, 0 AS [dataChanged] FROM [Mukellef] "},
    {"client list with the filter marker", "SELECT * FROM [Mukellef] \u00B7 ORDER BY [Mükellef Kodu]"},
    {"notary report clients", "SELECT MUK.* FROM [Mukellef] MUK WHERE ( MUK.[Mükellef Kodu] IN ( 'M1', 'M2' ) ) "},
    {"notary report row", "SELECT NTR.* FROM [Noter_Bilgi] NTR WHERE ( NTR.[RowId] = 1 ) "},
};

// Adds nothing to the fixture; it gives these tests a suite name of their own, while fresh(),
// run() and pg() come from DataTest.
class SqlTextsTest : public DataTest
{
};

// Builds one database, then sends each text through the layer and sorts the result into an
// Outcome. No transaction is opened around the loop, so a text that fails does not spoil the ones
// after it, as it would inside a PostgreSQL transaction. Only the outcome and the name in a
// refusal are checked, not the rows returned.
TEST_P(SqlTextsTest, ModuleTextsRunOrAreRefusedByName)
{
    DbConnectionPtr cn = fresh();
    // The steps below all use the connection, so the test ends here if there is none.
    ASSERT_TRUE(cn);
    // Stops at the first table that cannot be created and names it; going on would bury the cause
    // under failures of every text that reads the table.
    for (const TextTable &t : kTables)
        ASSERT_TRUE(DBCreateTable(cn, QString::fromUtf8(t.name), QString::fromUtf8(t.columns))) << t.name << ": " << DBLastError().toStdString();
    for (const char *s : kSeed)
        run(cn, QString::fromUtf8(s));

    // These tallies feed the summary line at the end and are not asserted.
    int runs = 0, refused = 0, failed = 0;
    for (const SqlText &c : kTexts) {
        const Outcome expected = pg() ? c.pg : c.sqlite;
        const QString sql = QString::fromUtf8(c.sql);
        // A new status for each text, so that the code of an earlier refusal cannot be taken for
        // the result of a later one.
        DbStatus st;
        bool ok = false;
        // SELECT INTO takes this path as well, though it writes a table; UPDATE and DELETE go to
        // exec.
        if (sql.startsWith(QLatin1String("SELECT")) || sql.startsWith(QLatin1String("TRANSFORM"))) {
            RecordSetPtr rs = RecordSet::open(cn, sql, RecordSet::Mode::ReadOnly, &st);
            // Getting a record set is enough. A query that finds no rows still counts as run, as
            // with RPR_Mizan, which is never seeded.
            ok = rs != nullptr;
            if (ok && sql.contains(QLatin1String(" INTO ")))
                ok = true;
        } else {
            // The parameter list is empty because the values already stand in the text.
            ok = cn->exec(sql, {}, &st);
        }
        // The status code is consulted only after a failure. It is what separates a construct the
        // layer does not support from an error of any other kind.
        const Outcome got = ok ? Runs : (st.code == qx::DbUnsupported ? Refused : EngineFails);
        (got == Runs ? runs : got == Refused ? refused : failed)++;
        // EXPECT rather than ASSERT, so that one wrong outcome does not hide the results of the
        // remaining texts.
        EXPECT_EQ(got, expected) << c.where << ": " << st.message.toStdString();
        // Depends on what happened, not on what was expected: if a text that should be refused
        // runs instead, the mismatch above is reported once, without a second complaint about a
        // missing name.
        if (got == Refused) {
            // A refusal must point to the right construct. The text for assets held on a date also
            // uses ISNULL and NOW, yet the message has to contain DATEADD.
            EXPECT_TRUE(st.message.contains(QString::fromUtf8(c.refusedName))) << c.where << ": " << st.message.toStdString();
        }
    }
    // When every expectation holds, this shows 4 refused on either engine, with 0 failed at the
    // engine on SQLite and 1 on PostgreSQL.
    std::cout << (pg() ? "PostgreSQL" : "SQLite") << ": " << std::size(kTexts) << " texts, " << runs << " run, " << refused
              << " refused by name, " << failed << " failed at the engine" << std::endl;
}

// A TEST_P body runs only once its suite is instantiated, so without this line the texts would not
// be tried on either engine.
QUXOR_ENGINE_SUITE(SqlTextsTest);

}  // namespace
