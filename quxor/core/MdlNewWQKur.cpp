/*
 * Keeps the installation's users, passwords and module rights in an encrypted XML document. Each
 * public call loads the document afresh through wqLoad, and those that change something write it
 * back whole through wqSave, so no document stays in memory between calls. Older contents are
 * brought forward in two ways: Main_WQKur_Version rebuilds the structure by version, and login
 * renews user identifiers and clear passwords. A separate creator part builds a new document from
 * settings that must be given beforehand.
 */
#include "quxor/core/MdlNewWQKur.h"

#include "quxor/core/PasswordHash.h"

#include "common/data/broker/mdlQuxorDBPaths.h"
#include "common/formats/CipherKit.h"
#include "common/formats/FormatsSettings.h"
#include "common/formats/LinkAuth.h"
#include "common/formats/MdlDomXml.h"
#include "common/formats/mdlChilkat.h"
#include "common/formats/mdlCrypto.h"
#include "common/helpers/HostSystem.h"
#include "common/helpers/QxCore.h"
#include "common/helpers/mdlOlmazsaOlmaz.h"
#include "common/helpers/mdlTracing.h"
#include "common/services/MdlQuxorGenel_RunState.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtXml/QDomDocument>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

// Encryption and decryption must name the same engine, or saved documents could not be read again.
const QString kEngine = QStringLiteral("IMP");
// wqLoad refuses a document with another root name, so WQKurCreateFile must write exactly this
// one.
const QString kRoot = QStringLiteral("WqKur");

// A loaded document with the reason it may not be usable. The DOM elements are handles into one
// shared tree, so changing an element obtained from root() changes what wqSave writes.
struct Doc {
    QDomDocument dom;
    QString path;
    QString keyProblem;  // the key file's own fault, when that is why it cannot be read
    MdlNewWQKur::DocState state = MdlNewWQKur::DocState::Missing;
    bool ok() const { return state == MdlNewWQKur::DocState::Loaded; }
    QDomElement root() const { return dom.documentElement(); }
};

Doc wqLoad(const QString &path)
{
    Doc d;
    d.path = MdlNewWQKur::WQKur_ResolvePath(path);
    if (!QFileInfo::exists(d.path))
        return d;
    // Set before the first attempt, so each early return below reports Unreadable; Loaded is set
    // only after every test has passed.
    d.state = MdlNewWQKur::DocState::Unreadable;
    QFile f(d.path);
    if (!f.open(QIODevice::ReadOnly))
        return d;
    const QString sealed = QString::fromLatin1(f.readAll());
    // A document exists: only its own key opens it, and a key that is
    // missing or refused is never replaced by a new one here.
    const QString key = qx::formats::existingInstallSecret(qx::formats::kFileCipherKey);
    if (key.isEmpty()) {
        // Filled only on this path, which lets a caller tell a key fault from a damaged document.
        d.keyProblem = qx::formats::installSecretError();
        return d;
    }
    // Here 0 from the decryption means failure. Empty text is refused too, as it cannot hold a
    // document.
    QString plain;
    if (mdlCrypto::puStringDecrypt_lng(sealed, plain, key, kEngine) == 0 || plain.isEmpty())
        return d;
    if (!d.dom.setContent(plain) || d.dom.documentElement().tagName() != kRoot)
        return d;
    d.state = MdlNewWQKur::DocState::Loaded;
    return d;
}

// The two calls signal opposite ways: encryption returns 0 when it fails, FileSave returns 0 when
// it succeeds. The file is not touched unless there is sealed text to write.
bool wqWriteText(const QString &path, const QString &text)
{
    QString sealed;
    if (mdlCrypto::puStringEncrypt_lng(text, sealed, mdlCrypto::puCommonKey_str(), kEngine) == 0
        || sealed.isEmpty())
        return false;
    return mdlOlmazsaOlmaz::FileSave(path, sealed, 0) == 0;
}

// Refuses a document that was not loaded, so an unreadable file is not overwritten with an empty
// one. Saving takes the XML declaration out of the DOM, so load the document again before a
// further change.
bool wqSave(Doc &d)
{
    if (!d.ok())
        return false;
    // The text is kept as Unicode; the declaration names the document's
    // own code page, which the DOM cannot write, so it is put back by hand.
    QDomNode first = d.dom.firstChild();
    QString decl;
    if (first.isProcessingInstruction()) {
        decl = QStringLiteral("<?xml ") + first.toProcessingInstruction().data() + QStringLiteral("?>\r\n");
        d.dom.removeChild(first);
    }
    return wqWriteText(d.path, decl + d.dom.toString(1));
}

// A null parent gives a null child. Chains of lookups can therefore be written without tests in
// between, and a missing level shows up as a null element at the end.
QDomElement wqChild(const QDomElement &parent, const QString &name)
{
    return parent.isNull() ? QDomElement() : parent.firstChildElement(name);
}

// root/Program/Modules, root/Users …
QDomElement wqAt(const Doc &d, const QStringList &names)
{
    QDomElement e = d.root();
    for (const QString &n : names)
        e = wqChild(e, n);
    return e;
}

// Gathers direct children into a list before the caller's loop begins, so the loop may change or
// remove nodes without losing its place.
QList<QDomElement> wqChildren(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> out;
    for (QDomElement e = wqChild(parent, name); !e.isNull(); e = e.nextSiblingElement(name))
        out << e;
    return out;
}

// Any number other than 0 is true, and so is "true" in any letter case. "1", "-1" and "True" grant
// the right; "0", "yes", an empty value and a missing attribute do not.
bool wqTruth(const QDomElement &e, const QString &attr)
{
    if (!e.hasAttribute(attr))
        return false;
    const QString v = e.attribute(attr).trimmed();
    bool num = false;
    const double d = v.toDouble(&num);
    if (num)
        return d != 0;
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// A missing or non-numeric ID becomes 0 and so adds nothing to the sums of rights.
int wqId(const QDomElement &e)
{
    return e.attribute(QStringLiteral("ID")).trimmed().toInt();
}

// The identifier is compared exactly and the first match wins; an unknown user gives a null
// element, which the lookups accept as a parent.
QDomElement wqUser(const Doc &d, const QString &userID)
{
    for (const QDomElement &u : wqChildren(wqAt(d, {QStringLiteral("Users")}), QStringLiteral("User")))
        if (u.attribute(QStringLiteral("UserID")) == userID)
            return u;
    return {};
}

QDomElement wqModule(const QDomElement &modules, int id)
{
    for (const QDomElement &m : wqChildren(modules, QStringLiteral("Module")))
        if (wqId(m) == id)
            return m;
    return {};
}

// Null for a field outside the three, which callers must test before using the name.
const char *wqUserAttr(int field)
{
    switch (field) {
    case MdlNewWQKur::FieldName: return "Name";
    case MdlNewWQKur::FieldUserID: return "UserID";
    case MdlNewWQKur::FieldPassWord: return "PassWord";
    default: return nullptr;
    }
}

// The module list the rights come from: the program's in single-user mode.
QDomElement wqRightsList(const Doc &d, const QString &userID)
{
    // In this mode the user identifier plays no part. In the others an unknown user leads to a
    // null list and so to no rights at all.
    if (MdlQuxorGenel::puCalismaModu_lng() == 1)
        return wqAt(d, {QStringLiteral("Program"), QStringLiteral("Modules")});
    return wqChild(wqUser(d, userID), QStringLiteral("Modules"));
}

// The identifier is made from the trimmed name, the same text that is stored, so it can be
// computed again later from the attribute. The element belongs to the DOM but is not part of the
// document until the caller appends it.
QDomElement wqUserNodeCreate(QDomDocument &dom, const QString &name, const QString &password)
{
    QDomElement u = dom.createElement(QStringLiteral("User"));
    const QString n = name.trimmed();
    const QString p = password.trimmed();
    u.setAttribute(QStringLiteral("Name"), n);
    u.setAttribute(QStringLiteral("PassWord"), PasswordHash::make(p));
    u.setAttribute(QStringLiteral("UserID"), MdlNewWQKur::puUserID_str(n));
    return u;
}

QDomElement wqSubModule(QDomDocument &dom, int id, const QString &allow)
{
    QDomElement s = dom.createElement(QStringLiteral("SubModule"));
    s.setAttribute(QStringLiteral("ID"), QString::number(id));
    s.setAttribute(QStringLiteral("AllowUse"), allow);
    return s;
}

// Module 16 gains sub-module 4 with the right of its sub-module 2.
void wqNewModule(QDomDocument &dom, const QDomElement &modules)
{
    const QDomElement subs = wqChild(wqModule(modules, 16), QStringLiteral("SubModules"));
    if (subs.isNull())
        return;
    // Stands when there is no sub-module 2 to copy from. If 2 is present with AllowUse "0", the
    // new sub-module 4 is denied as well.
    QString allow = QStringLiteral("1");
    for (const QDomElement &s : wqChildren(subs, QStringLiteral("SubModule")))
        if (wqId(s) == 2) {
            allow = s.attribute(QStringLiteral("AllowUse"));
            break;
        }
    // The copy is a non-const handle to the same node, so the append reaches the tree.
    QDomElement(subs).appendChild(wqSubModule(dom, 4, allow));
}

// Resets the module lists of all computers: each module loses its name and gets sub-module 1 as
// allowed, and module 16 also gets 2. Earlier sub-module rights are not carried over.
void wqUpdate_0100_0101()
{
    QX_TRACE("MdlNewWQKur", "WQKurUpdate_0100_0101");
    Doc d = wqLoad(QString());
    if (!d.ok())
        return;
    for (const QDomElement &c : wqChildren(wqAt(d, {QStringLiteral("Computers")}), QStringLiteral("Computer"))) {
        for (QDomElement m : wqChildren(wqChild(c, QStringLiteral("Modules")), QStringLiteral("Module"))) {
            m.removeAttribute(QStringLiteral("Name"));
            QDomElement subs = wqChild(m, QStringLiteral("SubModules"));
            if (subs.isNull())
                subs = m.appendChild(d.dom.createElement(QStringLiteral("SubModules"))).toElement();
            // Emptied first, so old entries do not stay beside the new ones under the same ID.
            while (subs.hasChildNodes())
                subs.removeChild(subs.firstChild());
            subs.appendChild(wqSubModule(d.dom, 1, QStringLiteral("1")));
            if (m.attribute(QStringLiteral("ID")).trimmed() == QLatin1String("16"))
                subs.appendChild(wqSubModule(d.dom, 2, QStringLiteral("1")));
        }
    }
    // The version is saved together with the changes. If the save fails, the file still says 01.00
    // and the update is tried again at the next check.
    d.root().setAttribute(QStringLiteral("Version"), QStringLiteral("01.01"));
    wqSave(d);
}

// Turns the valid computer accounts into users with their own rights. The Computers element stays
// in the document, without its passwords.
void wqUpdate_0101_0102()
{
    QX_TRACE("MdlNewWQKur", "WQKurUpdate_0101_0102");
    Doc d = wqLoad(QString());
    if (!d.ok())
        return;
    // Copied before anything is changed, so the copy holds the document as it was at 01.01.
    mdlChilkat::puFileCopy_lng(d.path, d.path + QStringLiteral(".0101"));
    wqNewModule(d.dom, wqAt(d, {QStringLiteral("Program"), QStringLiteral("Modules")}));
    const QDomElement computers = wqAt(d, {QStringLiteral("Computers")});
    if (!computers.isNull()) {
        QDomElement users = d.dom.createElement(QStringLiteral("Users"));
        for (QDomElement c : wqChildren(computers, QStringLiteral("Computer"))) {
            // A missing or unreadable IsValid counts as 0, and that computer gets no user.
            if (c.attribute(QStringLiteral("IsValid")).trimmed().toDouble() == 1) {
                // Name and password pass through upperTr before the identifier and the hash are
                // made, so a later login has to match the converted text.
                QDomElement u = wqUserNodeCreate(d.dom, qx::upperTr(c.attribute(QStringLiteral("Name"))),
                                                 qx::upperTr(c.attribute(QStringLiteral("PassWord"))));
                const QDomElement mods = wqChild(c, QStringLiteral("Modules"));
                if (!mods.isNull()) {
                    // A deep copy gives the user a rights list of its own. Appending the original
                    // would move it out of the computer's element, and the addition of sub-module
                    // 4 must not reach that one.
                    QDomElement copy = mods.cloneNode(true).toElement();
                    wqNewModule(d.dom, copy);
                    u.appendChild(copy);
                }
                users.appendChild(u);
            }
            // The older accounts kept their passwords in clear; the new users
            // hold the hashes, so the clear texts go.
            c.removeAttribute(QStringLiteral("PassWord"));
        }
        d.root().appendChild(users);
    }
    d.root().setAttribute(QStringLiteral("Version"), QStringLiteral("01.02"));
    wqSave(d);
}

// The default mask 31 is 1+2+4+8+16, all five modules.
struct CreatorSettings {
    QString path;
    QString version = QStringLiteral("01.02");
    QString programVersion;
    int mask = 31;
};

// One set of settings for the whole process; values given for one creation stay in force for the
// next.
CreatorSettings &creator()
{
    static CreatorSettings c;
    return c;
}

}  // namespace

namespace MdlNewWQKur {

QString WQKur_GetPath()
{
    return WQKur_Path();
}

namespace {
// Passes the reader interface on to the doc… functions below. It holds no state, so each question
// loads the document again.
class DocReader : public UsersDocumentReader
{
public:
    QString user(int field, const QString &userId, const QString &path) override { return docUser(field, userId, path); }
    qint32 userModules(const QString &userId, const QString &path) override { return docUserModules(userId, path); }
    qint32 userSubModules(int moduleId, const QString &userId, const QString &path) override
    {
        return docUserSubModules(moduleId, userId, path);
    }
};
}  // namespace

void bindReader()
{
    setUsersDocumentReader(std::make_shared<DocReader>());
}

// The given path comes first, then the configured one, then "wqkur.wq" under the data root. Blanks
// count as no path. wqLoad calls this, so an empty path is accepted wherever a document is loaded.
QString WQKur_ResolvePath(const QString &path)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        p = WQKur_GetPath().trimmed();
    if (p.isEmpty())
        p = qx::withTrailingSlash(mdlQuxorDB::puDataRoot_str()) + QStringLiteral("wqkur.wq");
    return p;
}

DocState WQKur_State(const QString &path)
{
    return wqLoad(path).state;
}

QString WQKur_KeyProblem(const QString &path)
{
    return wqLoad(path).keyProblem;
}

// The path is also an output: it receives the resolved name even when the document cannot be
// opened, so the caller can show which file was tried.
bool WQKur_Open(QString &path)
{
    Doc d = wqLoad(path);
    path = d.path;
    mdlTracing::gs_xxx_trace(QStringLiteral("quxor"), QStringLiteral("MdlNewWQKur"),
                             QStringLiteral("wqkur:") + d.path, 2);
    return d.ok();
}

QString GET_WQKur_General(int field, const QString &path)
{
    const Doc d = wqLoad(path);
    if (!d.ok())
        return {};
    if (field == 0)
        return d.root().attribute(QStringLiteral("Version"));
    if (field == 1)
        return d.root().attribute(QStringLiteral("Path"));
    return {};
}

QString GET_WQKur_Server(int field, const QString &path)
{
    const Doc d = wqLoad(path);
    const QDomElement s = wqAt(d, {QStringLiteral("Server")});
    // The state has to be tested besides the element: a document refused for its root name still
    // has a filled DOM in which a Server element could be found.
    if (!d.ok() || s.isNull() || field != 1)
        return {};
    return s.attribute(QStringLiteral("PassWord"));
}

// Takes the password in clear and hashes it here; a value already hashed would be hashed a second
// time. Without a Server element nothing is written.
void SET_WQKur_Server(int field, const QString &value, const QString &path)
{
    QX_TRACE("MdlNewWQKur", "SET_WQKur_Server");
    if (field != 1)
        return;
    Doc d = wqLoad(path);
    QDomElement s = wqAt(d, {QStringLiteral("Server")});
    if (!d.ok() || s.isNull())
        return;
    s.setAttribute(QStringLiteral("PassWord"), PasswordHash::make(value));
    wqSave(d);
}

bool WQKur_ServerHasPassword(const QString &path)
{
    return !GET_WQKur_Server(1, path).isEmpty();
}

// With no stored password the answer is false, even for an empty entry; WQKur_ServerHasPassword
// tells the two cases apart. A clear value that matches is replaced by its hash, so later checks
// take the hash branch.
bool WQKur_ServerPasswordCheck(const QString &password, const QString &path)
{
    QX_TRACE("MdlNewWQKur", "WQKur_ServerPasswordCheck");
    const QString stored = GET_WQKur_Server(1, path);
    if (stored.isEmpty())
        return false;
    if (PasswordHash::isHash(stored))
        return PasswordHash::verify(password, stored);
    if (stored != password)
        return false;
    SET_WQKur_Server(1, password, path);
    return true;
}

QString docUser(int field, const QString &userID, const QString &path)
{
    const char *attr = wqUserAttr(field);
    if (!attr)
        return {};
    const Doc d = wqLoad(path);
    const QDomElement u = wqUser(d, userID);
    return u.isNull() ? QString() : u.attribute(QLatin1String(attr));
}

bool SET_WQKur_User(int field, const QString &userID, const QString &value, const QString &path)
{
    QX_TRACE("MdlNewWQKur", "SET_WQKur_User");
    const char *attr = wqUserAttr(field);
    if (!attr)
        return false;
    Doc d = wqLoad(path);
    if (!d.ok())
        return false;
    QDomElement u = wqUser(d, userID);
    // A new password is hashed on the way in. A new name leaves UserID as it is; wqUpgradeUsers
    // brings the identifier into line at the next login.
    if (!u.isNull())
        u.setAttribute(QLatin1String(attr), field == FieldPassWord ? PasswordHash::make(value) : value);
    wqSave(d);
    // Tells whether the user was found; the document is written back in both cases.
    return !u.isNull();
}

bool WQKur_User_Exists(int field, const QString &value, const QString &path)
{
    const char *attr = wqUserAttr(field);
    if (!attr)
        return false;
    const Doc d = wqLoad(path);
    for (const QDomElement &u : wqChildren(wqAt(d, {QStringLiteral("Users")}), QStringLiteral("User"))) {
        const QString v = u.attribute(QLatin1String(attr));
        // A stored hash cannot be compared with the clear value as text, so this field goes
        // through verify.
        if (field == FieldPassWord ? PasswordHash::verify(value, v) : v == value)
            return true;
    }
    return false;
}

bool WQKur_User_PasswordCheck(const QString &userID, const QString &password, const QString &path)
{
    const QString stored = docUser(FieldPassWord, userID, path);
    // An unknown user and a user without a password both give an empty value here and are refused.
    return !stored.isEmpty() && PasswordHash::verify(password, stored);
}

void WQKur_User_Add(const QString &name, const QString &password, const QString &path)
{
    QX_TRACE("MdlNewWQKur", "WQKur_User_Add");
    const QString n = name.trimmed();
    if (n.isEmpty())
        return;
    Doc d = wqLoad(path);
    if (!d.ok())
        return;
    QDomElement users = wqAt(d, {QStringLiteral("Users")});
    // Names must stay unique because the identifier is derived from the name: two equal names
    // would share one UserID, and lookups would reach only the first.
    for (const QDomElement &u : wqChildren(users, QStringLiteral("User")))
        if (u.attribute(QStringLiteral("Name")) == n)
            return;
    if (users.isNull())
        users = d.root().appendChild(d.dom.createElement(QStringLiteral("Users"))).toElement();
    QDomElement u = wqUserNodeCreate(d.dom, n, password);
    const QDomElement mods = wqAt(d, {QStringLiteral("Program"), QStringLiteral("Modules")});
    // The new user starts with the program's module list, denied modules included. The deep copy
    // keeps later changes to this user out of the program's list.
    if (!mods.isNull())
        u.appendChild(mods.cloneNode(true));
    users.appendChild(u);
    wqSave(d);
}

// Returns 0 when saved, 1 when the document could not be loaded and 2 when the save failed. An
// unknown user is no error: the document is saved unchanged and the result is 0.
int WQKur_User_Delete(const QString &userID, const QString &path)
{
    QX_TRACE("MdlNewWQKur", "WQKur_User_Delete");
    Doc d = wqLoad(path);
    if (!d.ok())
        return 1;
    QDomElement u = wqUser(d, userID);
    if (!u.isNull())
        u.parentNode().removeChild(u);
    return wqSave(d) ? 0 : 2;
}

// When the key changes, all identifiers change with it. wqUpgradeUsers then rewrites the stored
// ones, while a UserID remembered elsewhere no longer matches.
static QByteArray userIdKey()
{
    // The office's secret where one is set, so that the workstations and the
    // main machine name every user alike; else this installation's own key.
    QByteArray key = LinkAuth::officeSecret();
    if (key.isEmpty())
        key = mdlCrypto::puCommonKey_str().toUtf8();
    return key;
}

// HMAC-SHA256 over a fixed prefix and the name, cut from 32 bytes to 16 and written as 32
// upper-case hex digits. The name is used as given, so callers must pass it in the stored form: "
// ALI" and "ALI" give different identifiers. Empty when there is no key or the HMAC fails.
QString puUserID_str(const QString &name)
{
    const QByteArray key = userIdKey();
    if (key.isEmpty())
        return {};
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // The prefix keeps these values apart from other HMACs made with the same key. Changing it
    // would rename every user.
    const QByteArray text = QByteArrayLiteral("QUXOR kullanici|") + name.toUtf8();
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char *>(text.constData()),
              size_t(text.size()), mac, &n)
        || n < 16)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(mac), 16).toHex()).toUpper();
}

namespace {
// Every user named by the keyed identifier of its name, every password kept
// only as its hash; true when something changed.
bool wqUpgradeUsers(Doc &d)
{
    bool changed = false;
    for (QDomElement u : wqChildren(wqAt(d, {QStringLiteral("Users")}), QStringLiteral("User"))) {
        const QString id = puUserID_str(u.attribute(QStringLiteral("Name")));
        // An empty identifier means it could not be computed; the stored one is then kept rather
        // than wiped.
        if (!id.isEmpty() && u.attribute(QStringLiteral("UserID")) != id) {
            u.setAttribute(QStringLiteral("UserID"), id);
            changed = true;
        }
        const QString pw = u.attribute(QStringLiteral("PassWord"));
        // Values already hashed are left alone, so a second run finds nothing to change and causes
        // no write.
        if (!pw.isEmpty() && !PasswordHash::isHash(pw)) {
            u.setAttribute(QStringLiteral("PassWord"), PasswordHash::make(pw));
            changed = true;
        }
    }
    return changed;
}
}  // namespace

bool WQKur_UpgradeUsers(const QString &path)
{
    QX_TRACE("MdlNewWQKur", "WQKur_UpgradeUsers");
    Doc d = wqLoad(path);
    if (!d.ok())
        return false;
    // Nothing to renew counts as success and skips the save; otherwise the result of the save
    // decides.
    return !wqUpgradeUsers(d) || wqSave(d);
}

// Looks the user up by name, compares the password, then renews the whole user list in the same
// loaded document. Right and Wrong both mean that the name exists.
LoginCheck WQKur_User_Login(const QString &name, const QString &password, const QString &path)
{
    QX_TRACE("MdlNewWQKur", "WQKur_User_Login");  // the password is never traced
    Doc d = wqLoad(path);
    if (!d.ok())
        return LoginCheck::NoDocument;
    LoginCheck result = LoginCheck::NoUser;
    for (const QDomElement &u : wqChildren(wqAt(d, {QStringLiteral("Users")}), QStringLiteral("User"))) {
        // The name is trimmed and then compared with letter case; the password is taken exactly as
        // typed.
        if (u.attribute(QStringLiteral("Name")) != name.trimmed())
            continue;
        const QString pw = u.attribute(QStringLiteral("PassWord"));
        // A password an older version kept in clear is compared as it stands.
        const bool right = PasswordHash::isHash(pw) ? PasswordHash::verify(password, pw) : !pw.isEmpty() && pw == password;
        result = right ? LoginCheck::Right : LoginCheck::Wrong;
        break;
    }
    // Comes after the comparison, which still needs the stored form as it was. It runs for all
    // users whatever the result, and a failed save is only traced: the login answer stands and the
    // renewal is tried again next time.
    if (wqUpgradeUsers(d) && !wqSave(d))
        mdlTracing::gs_xxx_trace(QStringLiteral("quxor"), QStringLiteral("MdlNewWQKur"),
                                 QStringLiteral("wqkur: kullanıcılar yenilenemedi ") + d.path, 2);
    return result;
}

// Adds the IDs of the allowed modules. As the IDs are separate bits, the sum serves as a mask: 1,
// 4 and 16 allowed gives 21. This holds while each ID occurs once in the list.
int docUserModules(const QString &userID, const QString &path)
{
    const Doc d = wqLoad(path);
    int sum = 0;
    for (const QDomElement &m : wqChildren(wqRightsList(d, userID), QStringLiteral("Module")))
        if (wqTruth(m, QStringLiteral("AllowUse")))
            sum += wqId(m);
    return sum;
}

// Same sum within one module: for module 16 with sub-modules 1, 2 and 4, denying 2 gives 5. A
// module the user does not have gives 0.
int docUserSubModules(int moduleID, const QString &userID, const QString &path)
{
    const Doc d = wqLoad(path);
    const QDomElement subs = wqChild(wqModule(wqRightsList(d, userID), moduleID), QStringLiteral("SubModules"));
    int sum = 0;
    for (const QDomElement &s : wqChildren(subs, QStringLiteral("SubModule")))
        if (wqTruth(s, QStringLiteral("AllowUse")))
            sum += wqId(s);
    return sum;
}

// Reads the program's own list in every working mode, unlike docUserModules, which asks
// wqRightsList.
int GET_WQKur_Program_Modules(const QString &path)
{
    const Doc d = wqLoad(path);
    int sum = 0;
    for (const QDomElement &m :
         wqChildren(wqAt(d, {QStringLiteral("Program"), QStringLiteral("Modules")}), QStringLiteral("Module")))
        if (wqTruth(m, QStringLiteral("AllowUse")))
            sum += wqId(m);
    return sum;
}

int GET_WQKur_Program_SubModules(const QString &path)
{
    const Doc d = wqLoad(path);
    int bits = 0;
    for (const QDomElement &m :
         wqChildren(wqAt(d, {QStringLiteral("Program"), QStringLiteral("Modules")}), QStringLiteral("Module"))) {
        if (!wqTruth(m, QStringLiteral("AllowUse")))
            continue;
        // Sub-module IDs repeat from module to module, so they are merged as bits and not added.
        // Module 1 with {1} and module 16 with {1, 2, 4} give 7, where a sum would give 8.
        // Sub-modules of a denied module do not count.
        for (const QDomElement &s : wqChildren(wqChild(m, QStringLiteral("SubModules")), QStringLiteral("SubModule")))
            if (wqTruth(s, QStringLiteral("AllowUse")) && (bits & wqId(s)) != wqId(s))
                bits |= wqId(s);
    }
    return bits;
}

// Changes the user's own list, which the rights functions do not read in single-user mode. A
// module the user lacks is not created.
void SET_WQKur_User_Module(int moduleID, const QString &userID, bool allow, const QString &path)
{
    Doc d = wqLoad(path);
    if (!d.ok())
        return;
    QDomElement m = wqModule(wqChild(wqUser(d, userID), QStringLiteral("Modules")), moduleID);
    if (!m.isNull())
        m.setAttribute(QStringLiteral("AllowUse"), allow ? QStringLiteral("1") : QStringLiteral("0"));
    wqSave(d);
}

void SET_WQKur_User_Sub_Module(int moduleID, int subModuleID, const QString &userID, bool allow, const QString &path)
{
    Doc d = wqLoad(path);
    if (!d.ok())
        return;
    const QDomElement subs =
        wqChild(wqModule(wqChild(wqUser(d, userID), QStringLiteral("Modules")), moduleID), QStringLiteral("SubModules"));
    // Only the first entry with this ID is changed. A missing user, module or sub-module leaves an
    // empty list and nothing to set.
    for (QDomElement s : wqChildren(subs, QStringLiteral("SubModule")))
        if (wqId(s) == subModuleID) {
            s.setAttribute(QStringLiteral("AllowUse"), allow ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        }
    wqSave(d);
}

int Main_WQKur_Version()
{
    QX_TRACE("MdlNewWQKur", "Main_WQKur_Version");
    // One step for each call: a document at 01.00 becomes 01.01, and the next call takes it to
    // 01.02. Any other version, or the empty one of an unreadable document, is left alone.
    const QString v = GET_WQKur_General(0);
    if (v == QLatin1String("01.00"))
        wqUpdate_0100_0101();
    else if (v == QLatin1String("01.01"))
        wqUpdate_0101_0102();
    return 0;
}

}  // namespace MdlNewWQKur

namespace MDLCreateWqkur {

// These settings have to be given before WQKurCreateFile, which reads them once and does not reset
// them.
void puPathAta(const QString &dataRoot) { creator().path = dataRoot; }
void puVersionAta(const QString &version) { creator().version = version; }
void puProgramVersionAta(const QString &version) { creator().programVersion = version; }
void puModuleMaskAta(int mask) { creator().mask = mask; }

int WQKurCreateFile(const QString &path)
{
    QX_TRACE("MDLCreateWqkur", "WQKurCreateFile");
    const QString target = MdlNewWQKur::WQKur_ResolvePath(path);
    const CreatorSettings &c = creator();
    using namespace MdlDomXml;
    // The XML writer keeps one document between calls, so what an earlier use left must be
    // cleared. Each Begin below needs its End, or later elements would land inside the wrong
    // parent.
    XML_DOM_Reset();
    XML_DOM_Header(QString());
    XML_DOM_Begin(QStringLiteral("WqKur"));
    XML_DOM_Attribute(QStringLiteral("Version"), c.version);
    XML_DOM_Attribute(QStringLiteral("Path"), c.path);
    // The server password is chosen at the first start; none is built in.
    XML_DOM_Begin(QStringLiteral("Server"));
    // The element is written although it is empty, because SET_WQKur_Server stores a password only
    // where it finds one.
    XML_DOM_End();
    XML_DOM_Begin(QStringLiteral("Program"));
    XML_DOM_Attribute(QStringLiteral("Version"), c.programVersion);
    // Bits above 16 are ignored. With none of the five set, no Modules element is written, and
    // users added later get no rights list.
    if (c.mask & 31) {
        XML_DOM_Begin(QStringLiteral("Modules"));
        for (int bit : {1, 2, 4, 8, 16}) {
            // Mask 17, for example, writes modules 1 and 16.
            if (!(c.mask & bit))
                continue;
            XML_DOM_Begin(QStringLiteral("Module"));
            XML_DOM_Attribute(QStringLiteral("ID"), QString::number(bit));
            XML_DOM_Attribute(QStringLiteral("AllowUse"), QStringLiteral("1"));
            XML_DOM_Begin(QStringLiteral("SubModules"));
            // Module 16 gets the same sub-modules that the updates up to 01.02 give it, so new and
            // updated documents have the same shape.
            const QList<int> subs = bit == 16 ? QList<int>{1, 2, 4} : QList<int>{1};
            for (int s : subs) {
                XML_DOM_Begin(QStringLiteral("SubModule"));
                XML_DOM_Attribute(QStringLiteral("ID"), QString::number(s));
                XML_DOM_Attribute(QStringLiteral("AllowUse"), QStringLiteral("1"));
                XML_DOM_End();
            }
            XML_DOM_End();
            XML_DOM_End();
        }
        XML_DOM_End();
    }
    XML_DOM_End();
    // Users start empty; WQKur_User_Add fills the list.
    XML_DOM_Begin(QStringLiteral("Users"));
    XML_DOM_End();
    XML_DOM_End();
    return wqWriteText(target, XML_DOM_Result()) ? 0 : -1;
}

}  // namespace MDLCreateWqkur
