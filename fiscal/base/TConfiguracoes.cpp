/*
 * Keeps the component's settings in five groups under TConfiguracoes, copies them between
 * instances, and saves and loads them through an INI file. Setters that concern the connection or
 * the certificate store the value and also hand it to the owner's SSL object when there is one.
 * Settings common to all sessions go to the "DFe" and "Proxy" sections; the others go to the
 * section named by SessaoIni and are skipped when that name is empty. Passwords pass through
 * ProtegerSegredo on the way out and LerSegredo on the way in. GetPath turns the folder settings
 * into a directory and asks for it to be created.
 */
#include "fiscal/base/TConfiguracoes.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/PastasFeitas.h"
#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Digits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <array>
#include <utility>

namespace kiv::fiscal {

namespace {

// State abbreviations with their numeric codes. setUF compares against these exactly, so the upper
// case matters.
constexpr std::array<std::pair<const char*, int>, 27> kUFs{{
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
    {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
    {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
}};

// Trims and closes a folder with a slash unless it already ends in either kind of separator. An
// empty path stays empty; adding the slash would turn it into the root folder.
QString comBarra(QString p)
{
    p = p.trimmed();
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('/');
    return p;
}

// Keeps ASCII letters and digits, in upper case: "12.345.678/0001-95" gives "12345678000195".
// Letters outside ASCII are dropped and not replaced by a plain one, so "São" gives "SO".
QString soLetrasDigitos(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.unicode() < 128 && c.isLetterOrNumber())
            out.append(c.toUpper());
    return out;
}

bool terminaComSeparador(const QString& p)
{
    return p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'));
}

// Joins a part to a path with exactly one separator when the path may or may not end in one. The
// result has no closing separator of its own, so calls can be chained.
void acrescentar(QString& path, const QString& parte)
{
    if (!terminaComSeparador(path))
        path += QLatin1Char('/');
    path += parte;
}

const QString kDFe = QStringLiteral("DFe");
const QString kProxy = QStringLiteral("Proxy");

} // namespace

QString TagOrdenacaoPathToDisplayName(TTagOrdenacaoPath v)
{
    switch (v) {
    case TTagOrdenacaoPath::opNenhum: return QStringLiteral("(nenhum)");
    case TTagOrdenacaoPath::opCNPJ: return QStringLiteral("CNPJ");
    case TTagOrdenacaoPath::opModelo: return QStringLiteral("Modelo");
    case TTagOrdenacaoPath::opData: return QStringLiteral("Data");
    case TTagOrdenacaoPath::opLiteral: return QStringLiteral("Literal");
    case TTagOrdenacaoPath::opIE: return QStringLiteral("IE");
    }
    return {};
}

// ---- TGeralConf ------------------------------------------------------------------------------------------------

const QString TGeralConf::kFormatoAlertaPadrao = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");

// A format without a single known placeholder would give the same text for every alert, so the
// default is returned in its place. The stored text is left as it was set.
QString TGeralConf::FormatoAlerta() const
{
    for (const char* p : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
        if (m_formatoAlerta.contains(QLatin1String(p)))
            return m_formatoAlerta;
    return kFormatoAlertaPadrao;
}

int TGeralConf::FormaEmissaoCodigo() const { return TipoEmissaoToCodigo(FormaEmissao).toInt(); }

// Works out the overall library label from the three separate choices. Five exact combinations
// have a name; any other mix is libCustom, for example cryOpenSSL with httpWinHttp and xsLibXml2.
// It does nothing while setSSLLib has m_calcSSLLib switched off.
void TGeralConf::CalcularSSLLib()
{
    if (!m_calcSSLLib)
        return;
    using C = TSSLCryptLib;
    using H = TSSLHttpLib;
    using X = TSSLXmlSignLib;
    const auto is = [&](C c, H h, X x) { return m_sslCryptLib == c && m_sslHttpLib == h && m_sslXmlSignLib == x; };
    if (is(C::cryNone, H::httpNone, X::xsNone))
        m_sslLib = TSSLLib::libNone;
    else if (is(C::cryOpenSSL, H::httpOpenSSL, X::xsLibXml2))
        m_sslLib = TSSLLib::libOpenSSL;
    else if (is(C::cryCapicom, H::httpWinINet, X::xsMsXmlCapicom))
        m_sslLib = TSSLLib::libCapicom;
    else if (is(C::cryCapicom, H::httpIndy, X::xsMsXmlCapicom))
        m_sslLib = TSSLLib::libCapicomDelphiSoap;
    else if (is(C::cryWinCrypt, H::httpWinHttp, X::xsLibXml2))
        m_sslLib = TSSLLib::libWinCrypt;
    else
        m_sslLib = TSSLLib::libCustom;
}

// The reverse of CalcularSSLLib: expands a label into its three choices. The two tables must
// agree, or a label chosen here would be recomputed as another one the next time a single library
// is set.
void TGeralConf::setSSLLib(TSSLLib value)
{
    struct Escolha {
        TSSLCryptLib c;
        TSSLHttpLib h;
        TSSLXmlSignLib x;
    };
    Escolha e{};
    switch (value) {
    case TSSLLib::libNone: e = {TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone}; break;
    case TSSLLib::libOpenSSL:
        e = {TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsLibXml2};
        break;
    case TSSLLib::libCapicom:
        e = {TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet, TSSLXmlSignLib::xsMsXmlCapicom};
        break;
    case TSSLLib::libCapicomDelphiSoap:
        e = {TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy, TSSLXmlSignLib::xsMsXmlCapicom};
        break;
    case TSSLLib::libWinCrypt:
        e = {TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2};
        break;
    // A custom label stands for no particular trio, so the three current choices stay as they are.
    case TSSLLib::libCustom: m_sslLib = value; return;
    }
    // Each setter below recalculates the label. With the calculation paused, a half-changed trio
    // is not labelled libCustom on the way.
    m_calcSSLLib = false;
    try {
        setSSLCryptLib(e.c);
        setSSLHttpLib(e.h);
        setSSLXmlSignLib(e.x);
    } catch (...) {
        // A setter can throw from the SSL object. The flag must come back on, or later changes to
        // one library would no longer update the label; m_sslLib still holds its former value
        // here.
        m_calcSSLLib = true;
        throw;
    }
    m_calcSSLLib = true;
    m_sslLib = value;
}

void TGeralConf::setSSLCryptLib(TSSLCryptLib value)
{
    // The SSL object goes first: if it throws, the field and the label keep their old values. The
    // other two library setters follow the same order.
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->setSSLCryptLib(value);
    m_sslCryptLib = value;
    CalcularSSLLib();
}

void TGeralConf::setSSLHttpLib(TSSLHttpLib value)
{
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->setSSLHttpLib(value);
    m_sslHttpLib = value;
    CalcularSSLLib();
}

void TGeralConf::setSSLXmlSignLib(TSSLXmlSignLib value)
{
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->setSSLXmlSignLib(value);
    m_sslXmlSignLib = value;
    CalcularSSLLib();
}

void TGeralConf::Assign(const TGeralConf& de)
{
    // The label goes first and the three choices after it. For libCustom the first call copies
    // nothing but the label, so the calls that follow are what carry the real libraries over.
    setSSLLib(de.SSLLib());
    setSSLCryptLib(de.SSLCryptLib());
    setSSLHttpLib(de.SSLHttpLib());
    setSSLXmlSignLib(de.SSLXmlSignLib());
    FormaEmissao = de.FormaEmissao;
    Salvar = de.Salvar;
    ExibirErroSchema = de.ExibirErroSchema;
    // Copies the effective format: a source whose own text has no placeholder passes on the
    // default.
    setFormatoAlerta(de.FormatoAlerta());
    RetirarAcentos = de.RetirarAcentos;
    RetirarEspacos = de.RetirarEspacos;
    IdentarXML = de.IdentarXML;
    ValidarDigest = de.ValidarDigest;
}

// Enumerations are written as their numbers, so changing the order of the enumerators changes the
// meaning of files already saved. The overall label is not written, since LerIni gets it back from
// the three library choices.
void TGeralConf::GravarIni(platform::IniFile& ini) const
{
    ini.writeInteger(kDFe, u"SSLCryptLib", int(m_sslCryptLib));
    ini.writeInteger(kDFe, u"SSLHttpLib", int(m_sslHttpLib));
    ini.writeInteger(kDFe, u"SSLXmlSignLib", int(m_sslXmlSignLib));
    const QString& s = fpConfiguracoes.SessaoIni();
    if (s.isEmpty())
        return;
    ini.writeInteger(s, u"FormaEmissao", int(FormaEmissao));
    ini.writeBool(s, u"SalvarGer", Salvar);
    ini.writeBool(s, u"ExibirErroSchema", ExibirErroSchema);
    ini.writeString(s, u"FormatoAlerta", FormatoAlerta());
    ini.writeBool(s, u"RetirarAcentos", RetirarAcentos);
    ini.writeBool(s, u"RetirarEspacos", RetirarEspacos);
    ini.writeBool(s, u"IdentarXML", IdentarXML);
    ini.writeBool(s, u"ValidarDigest", ValidarDigest);
}

// Each read has the current value as its default, so a key absent from the file leaves the setting
// as it is. The libraries go through their setters to reach the SSL object and to renew the label.
void TGeralConf::LerIni(const platform::IniFile& ini)
{
    setSSLCryptLib(TSSLCryptLib(ini.readInteger(kDFe, u"SSLCryptLib", int(m_sslCryptLib))));
    setSSLHttpLib(TSSLHttpLib(ini.readInteger(kDFe, u"SSLHttpLib", int(m_sslHttpLib))));
    setSSLXmlSignLib(TSSLXmlSignLib(ini.readInteger(kDFe, u"SSLXmlSignLib", int(m_sslXmlSignLib))));
    const QString& s = fpConfiguracoes.SessaoIni();
    if (s.isEmpty())
        return;
    FormaEmissao = TZUDaTipoEmissao(ini.readInteger(s, u"FormaEmissao", int(FormaEmissao)));
    Salvar = ini.readBool(s, u"SalvarGer", Salvar);
    ExibirErroSchema = ini.readBool(s, u"ExibirErroSchema", ExibirErroSchema);
    setFormatoAlerta(ini.readString(s, u"FormatoAlerta", FormatoAlerta()));
    RetirarAcentos = ini.readBool(s, u"RetirarAcentos", RetirarAcentos);
    RetirarEspacos = ini.readBool(s, u"RetirarEspacos", RetirarEspacos);
    IdentarXML = ini.readBool(s, u"IdentarXML", IdentarXML);
    ValidarDigest = ini.readBool(s, u"ValidarDigest", ValidarDigest);
}

// ---- TWebServicesConf ------------------------------------------------------------------------------------------

void TWebServicesConf::setSSLType(TSSLType value)
{
    // An equal value stops here, before the SSL object is touched. The time-out, proxy and
    // certificate file setters below work the same way.
    if (value == m_sslType)
        return;
    m_sslType = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->SSLType = value;
}

void TWebServicesConf::setTimeOut(int value)
{
    if (value == m_timeOut)
        return;
    m_timeOut = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->TimeOut = value;
}

void TWebServicesConf::setTimeOutPorThread(bool value)
{
    if (value == m_timeOutPorThread)
        return;
    m_timeOutPorThread = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->TimeOutPorThread = value;
}

// The abbreviation and its code change together or not at all: "SP" stores 35 with it, while "sp"
// or an unknown value leaves both as they were.
void TWebServicesConf::setUF(const QString& value)
{
    for (const auto& [sigla, codigo] : kUFs)
        if (value == QLatin1String(sigla)) {
            m_uf = value;
            m_ufCodigo = codigo;
            return;
        }
}

int TWebServicesConf::AmbienteCodigo() const { return TipoAmbienteToCodigo(Ambiente).toInt(); }

void TWebServicesConf::setProxyHost(const QString& value)
{
    if (value == m_proxyHost)
        return;
    m_proxyHost = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->ProxyHost = value;
}

void TWebServicesConf::setProxyPort(const QString& value)
{
    if (value == m_proxyPort)
        return;
    m_proxyPort = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->ProxyPort = value;
}

void TWebServicesConf::setProxyUser(const QString& value)
{
    if (value == m_proxyUser)
        return;
    m_proxyUser = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->ProxyUser = value;
}

void TWebServicesConf::setProxyPass(const QString& value)
{
    if (value == m_proxyPass)
        return;
    m_proxyPass = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->setProxyPass(value.toUtf8());
}

// Goes through the setters wherever the SSL object holds a copy, so the target's own SSL object
// follows. Assigning the fields directly would leave it with the old connection settings.
void TWebServicesConf::Assign(const TWebServicesConf& de)
{
    setSSLType(de.SSLType());
    setTimeOut(de.TimeOut());
    setTimeOutPorThread(de.TimeOutPorThread());
    TimeZoneConf.Assign(de.TimeZoneConf);
    Visualizar = de.Visualizar;
    setUF(de.UF());
    Ambiente = de.Ambiente;
    setProxyHost(de.ProxyHost());
    setProxyPort(de.ProxyPort());
    setProxyUser(de.ProxyUser());
    setProxyPass(de.ProxyPass());
    AguardarConsultaRet = de.AguardarConsultaRet;
    setTentativas(de.Tentativas());
    setIntervaloTentativas(de.IntervaloTentativas());
    AjustaAguardaConsultaRet = de.AjustaAguardaConsultaRet;
    Salvar = de.Salvar;
    Params = de.Params;
    QuebradeLinha = de.QuebradeLinha;
}

void TWebServicesConf::GravarIni(platform::IniFile& ini) const
{
    ini.writeString(kDFe, u"UF", m_uf);
    ini.writeInteger(kDFe, u"TimeZone.Modo", int(TimeZoneConf.ModoDeteccao()));
    ini.writeString(kDFe, u"TimeZone.Str", TimeZoneConf.TimeZoneStr());
    ini.writeString(kProxy, u"Servidor", m_proxyHost);
    ini.writeString(kProxy, u"Porta", m_proxyPort);
    ini.writeString(kProxy, u"Usuario", m_proxyUser);
    // The password leaves as UTF-8 bytes and LerIni decodes it as UTF-8, so accented characters
    // survive the round trip.
    ini.writeString(kProxy, u"Senha", fpConfiguracoes.ProtegerSegredo(m_proxyPass.toUtf8()));
    const QString& s = fpConfiguracoes.SessaoIni();
    if (s.isEmpty())
        return;
    ini.writeInteger(s, u"Ambiente", int(Ambiente));
    ini.writeBool(s, u"SalvarWS", Salvar);
    ini.writeBool(s, u"TimeoutPorThread", m_timeOutPorThread);
    ini.writeBool(s, u"Visualizar", Visualizar);
    ini.writeBool(s, u"AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    ini.writeInteger(s, u"Timeout", m_timeOut);
    ini.writeInteger(s, u"AguardarConsultaRet", int(AguardarConsultaRet));
    ini.writeInteger(s, u"IntervaloTentativas", int(m_intervalo));
    ini.writeInteger(s, u"Tentativas", m_tentativas);
    ini.writeInteger(s, u"SSLType", int(m_sslType));
    ini.writeString(s, u"QuebradeLinha", QuebradeLinha);
}

// As in the other groups, absent keys keep the current values. With validarAmbiente on, an
// Ambiente other than 0 or 1 raises an exception; the state, time zone and proxy values read
// before it stay applied.
void TWebServicesConf::LerIni(const platform::IniFile& ini, bool validarAmbiente)
{
    setUF(ini.readString(kDFe, u"UF", m_uf));
    TimeZoneConf.setModoDeteccao(
        TTimeZoneModoDeteccao(ini.readInteger(kDFe, u"TimeZone.Modo", int(TimeZoneConf.ModoDeteccao()))));
    TimeZoneConf.setTimeZoneStr(ini.readString(kDFe, u"TimeZone.Str", TimeZoneConf.TimeZoneStr()));
    setProxyHost(ini.readString(kProxy, u"Servidor", m_proxyHost));
    setProxyPort(ini.readString(kProxy, u"Porta", m_proxyPort));
    setProxyUser(ini.readString(kProxy, u"Usuario", m_proxyUser));
    // The host must be read before this, because it is the old key with which LerSegredo may open
    // a password from an earlier file. Asking for the optional value tells an absent key, which
    // keeps the current password, from an empty one, which clears it.
    if (const auto senha = ini.value(kProxy, u"Senha"))
        setProxyPass(QString::fromUtf8(fpConfiguracoes.LerSegredo(*senha, m_proxyHost.toUtf8())));
    const QString& s = fpConfiguracoes.SessaoIni();
    if (s.isEmpty())
        return;
    const int amb = ini.readInteger(s, u"Ambiente", int(Ambiente));
    if (validarAmbiente && amb != 0 && amb != 1)
        throw EZUDaException(QString::number(amb) + QStringLiteral(" não é valor válido para TZUDaTipoAmbiente"));
    Ambiente = TZUDaTipoAmbiente(amb);
    Salvar = ini.readBool(s, u"SalvarWS", Salvar);
    setTimeOutPorThread(ini.readBool(s, u"TimeoutPorThread", m_timeOutPorThread));
    Visualizar = ini.readBool(s, u"Visualizar", Visualizar);
    AjustaAguardaConsultaRet = ini.readBool(s, u"AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    setTimeOut(ini.readInteger(s, u"Timeout", m_timeOut));
    AguardarConsultaRet = unsigned(ini.readInteger(s, u"AguardarConsultaRet", int(AguardarConsultaRet)));
    setIntervaloTentativas(unsigned(ini.readInteger(s, u"IntervaloTentativas", int(m_intervalo))));
    setTentativas(ini.readInteger(s, u"Tentativas", m_tentativas));
    setSSLType(TSSLType(ini.readInteger(s, u"SSLType", int(m_sslType))));
    QuebradeLinha = ini.readString(s, u"QuebradeLinha", QuebradeLinha);
}

// Fills Params from the services file if it exists and can be opened, and otherwise from the
// built-in resource called ResourceName. No error is raised for a missing file, unlike
// TConfiguracoes::LerParams.
void TWebServicesConf::LerParams()
{
    const QString arquivo = fpConfiguracoes.Arquivos().IniServicos();
    QString texto;
    QFile f(arquivo);
    if (!arquivo.isEmpty() && f.exists() && f.open(QIODevice::ReadOnly))
        texto = QString::fromUtf8(f.readAll());
    else
        texto = RecursoServicos(ResourceName);
    // Splitting on the line feed and then cutting a final carriage return accepts both line-ending
    // styles. Empty lines are kept, and an empty text gives a list with one empty line.
    Params = texto.split(QLatin1Char('\n'));
    for (QString& l : Params)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
}

// ---- TCertificadosConf -----------------------------------------------------------------------------------------

void TCertificadosConf::setURLPFX(const QString& value)
{
    if (value == m_urlPFX)
        return;
    m_urlPFX = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->setURLPFX(value);
}

void TCertificadosConf::setArquivoPFX(const QString& value)
{
    if (value == m_arquivoPFX)
        return;
    m_arquivoPFX = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->setArquivoPFX(value);
}

void TCertificadosConf::setDadosPFX(const QByteArray& value)
{
    if (value == m_dadosPFX)
        return;
    m_dadosPFX = value;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->setDadosPFX(value);
}

// Normalises before comparing, so "12 ab 3f" and "12AB3F" are the same number and the second does
// not reach the SSL object again.
void TCertificadosConf::setNumeroSerie(const QString& value)
{
    QString v = value;
    v.remove(QLatin1Char(' '));
    v = v.toUpper().trimmed();
    if (v == m_numeroSerie)
        return;
    m_numeroSerie = v;
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->setNumeroSerie(v);
}

// The password is held masked under m_k; applying StrCrypt once more with the same key brings it
// back.
QByteArray TCertificadosConf::Senha() const { return TDFeSSL::StrCrypt(m_senha, m_k); }

void TCertificadosConf::setSenha(const QByteArray& value)
{
    // Masks the new value under the current key and compares the results, so an unchanged password
    // is found without unmasking the stored one.
    if (!m_k.isEmpty() && TDFeSSL::StrCrypt(value, m_k) == m_senha)
        return;
    // With no key there is no password yet, and setting an empty one changes nothing.
    if (m_k.isEmpty() && value.isEmpty() && m_senha.isEmpty())
        return;
    // Each accepted change draws a new key from the clock, as in "140509007" for 14:05:09.007. Key
    // and masked bytes belong together: replacing one without the other makes Senha() return
    // something else.
    m_k = QTime::currentTime().toString(QStringLiteral("hhmmsszzz")).toLatin1();
    m_senha = TDFeSSL::StrCrypt(value, m_k);
    // The SSL object receives the plain value, since it does not share m_k.
    if (TDFeSSL* ssl = fpConfiguracoes.SSL())
        ssl->setSenha(value);
}

void TCertificadosConf::Assign(const TCertificadosConf& de)
{
    setDadosPFX(de.DadosPFX());
    // Takes the password unmasked and lets setSenha mask it again under this object's own key.
    // Copying m_senha alone would not work, as the source's key is a different one.
    setSenha(de.Senha());
    setNumeroSerie(de.NumeroSerie());
    setArquivoPFX(de.ArquivoPFX());
    setURLPFX(de.URLPFX());
    VerificarValidade = de.VerificarValidade;
}

void TCertificadosConf::GravarIni(platform::IniFile& ini) const
{
    ini.writeString(kDFe, u"URLPFX", m_urlPFX);
    ini.writeString(kDFe, u"ArquivoPFX", m_arquivoPFX);
    ini.writeString(kDFe, u"NumeroSerie", m_numeroSerie);
    // The certificate is binary and an INI value is text, hence the Base64, which LerIni undoes.
    ini.writeString(kDFe, u"DadosPFX", QString::fromLatin1(m_dadosPFX.toBase64()));
    ini.writeString(kDFe, u"Senha", fpConfiguracoes.ProtegerSegredo(Senha()));
    ini.writeBool(kDFe, u"VerificarValidade", VerificarValidade);
}

void TCertificadosConf::LerIni(const platform::IniFile& ini)
{
    setURLPFX(ini.readString(kDFe, u"URLPFX", m_urlPFX));
    setArquivoPFX(ini.readString(kDFe, u"ArquivoPFX", m_arquivoPFX));
    setNumeroSerie(ini.readString(kDFe, u"NumeroSerie", m_numeroSerie));
    // An absent key leaves the loaded certificate in place, while a key with an empty value
    // replaces it with no data.
    if (const auto dados = ini.value(kDFe, u"DadosPFX"))
        setDadosPFX(QByteArray::fromBase64(dados->toLatin1()));
    if (const auto senha = ini.value(kDFe, u"Senha"))
        setSenha(fpConfiguracoes.LerSegredo(*senha, {}));
    VerificarValidade = ini.readBool(kDFe, u"VerificarValidade", VerificarValidade);
}

// ---- TArquivosConf ---------------------------------------------------------------------------------------------

QString TArquivosConf::PathSalvar() const
{
    if (m_pathSalvar.trimmed().isEmpty() && fpConfiguracoes.Owner())
        m_pathSalvar = TConfiguracoes::PastaDoPrograma() + QStringLiteral("Docs");
    m_pathSalvar = comBarra(m_pathSalvar);
    return m_pathSalvar;
}

QString TArquivosConf::PathSchemas() const
{
    if (m_pathSchemas.trimmed().isEmpty() && fpConfiguracoes.Owner())
        m_pathSchemas = TConfiguracoes::PastaDoPrograma() + QStringLiteral("Schemas");
    m_pathSchemas = comBarra(m_pathSchemas);
    return m_pathSchemas;
}

// The default is built from ResourceName once and then kept, so ResourceName has to be set before
// the first call for it to count.
QString TArquivosConf::IniServicos() const
{
    if (m_iniServicos.isEmpty() && fpConfiguracoes.Owner())
        m_iniServicos =
            TConfiguracoes::PastaDoPrograma() + fpConfiguracoes.WebServices().ResourceName + QStringLiteral(".ini");
    return m_iniServicos;
}

// The day folder sits inside the month folder, so a day without a month is not allowed: turning
// the month off here turns the day off too, and setSepararPorDia turns the month on.
void TArquivosConf::setSepararPorMes(bool value)
{
    m_porMes = value;
    if (!value)
        m_porDia = false;
}

void TArquivosConf::setSepararPorDia(bool value)
{
    m_porDia = value;
    if (value)
        m_porMes = true;
}

// Builds the folder tag by tag from APath, or from PathSalvar when that is empty. From "/x/Docs/",
// with CNPJ, year, month and literal on, a document of March 2024 with literal "NFe" goes to
// "/x/Docs/12345678000195/2024/03/NFe". The result has no closing separator if the last tag added
// a part.
QString TArquivosConf::GetPath(const QString& APath, const QString& ALiteral, const QString& CNPJ,
                               const QString& IE, const QDate& Data, const QString& ModeloDescr)
{
    QString dir = APath.isEmpty() ? PathSalvar() : APath;
    // An empty list is filled from the flags in this fixed order. A list set by the caller, or
    // left by an earlier call, is followed as it stands.
    if (OrdenacaoPath.isEmpty()) {
        if (SepararPorCNPJ)
            OrdenacaoPath.append(TTagOrdenacaoPath::opCNPJ);
        if (SepararPorIE)
            OrdenacaoPath.append(TTagOrdenacaoPath::opIE);
        if (SepararPorModelo)
            OrdenacaoPath.append(TTagOrdenacaoPath::opModelo);
        // One tag covers year, month and day; which of the three become folders is decided when
        // the tag is handled.
        if (SepararPorAno || m_porMes || m_porDia)
            OrdenacaoPath.append(TTagOrdenacaoPath::opData);
        if (AdicionarLiteral)
            OrdenacaoPath.append(TTagOrdenacaoPath::opLiteral);
    }
    for (TTagOrdenacaoPath item : std::as_const(OrdenacaoPath)) {
        switch (item) {
        case TTagOrdenacaoPath::opCNPJ: {
            QString doc = soLetrasDigitos(CNPJ);
            // With no usable number given, the one in the certificate is used; if that is empty
            // too, the level is left out.
            if (doc.isEmpty())
                if (TDFeSSL* ssl = fpConfiguracoes.SSL())
                    doc = soLetrasDigitos(ssl->CertCNPJ());
            if (!doc.isEmpty())
                acrescentar(dir, doc);
            break;
        }
        case TTagOrdenacaoPath::opIE: {
            const QString ie = platform::digitsOf(IE);
            if (!ie.isEmpty())
                acrescentar(dir, ie);
            break;
        }
        case TTagOrdenacaoPath::opModelo: {
            QString modelo = ModeloDescr;
            // An empty description falls back to the owner's model name. The download methods rely
            // on this, as they pass none.
            if (modelo.isEmpty() && fpConfiguracoes.Owner())
                modelo = fpConfiguracoes.Owner()->GetNomeModeloDFe();
            acrescentar(dir, modelo);
            break;
        }
        case TTagOrdenacaoPath::opData: {
            // An invalid date, such as a default QDate, files the document under today.
            const QDate d = Data.isValid() ? Data : QDate::currentDate();
            const QString ano = d.toString(QStringLiteral("yyyy"));
            const QString mes = d.toString(QStringLiteral("MM"));
            if (SepararPorAno)
                acrescentar(dir, ano);
            if (m_porMes) {
                // Without a year folder the month carries the year, so March 2024 is "202403" and
                // not "03", which would mix the same month of different years.
                acrescentar(dir, SepararPorAno ? mes : ano + mes);
                if (m_porDia)
                    acrescentar(dir, d.toString(QStringLiteral("dd")));
            }
            break;
        }
        case TTagOrdenacaoPath::opLiteral: {
            // Closing separators are removed for the comparison alone, so that a base of "/x/NFe/"
            // is seen to end in "NFe" already and does not become "/x/NFe/NFe".
            QString semBarra = dir;
            while (terminaComSeparador(semBarra))
                semBarra.chop(1);
            if (!ALiteral.isEmpty() && !semBarra.endsWith(ALiteral))
                acrescentar(dir, ALiteral);
            break;
        }
        case TTagOrdenacaoPath::opNenhum: break;
        }
    }
    CriarPastaUmaVez(dir);
    return dir;
}

// Remembers the folders already made, for the whole process and across all instances, to spare a
// disk call for each document. The lock guards the shared set, since documents may be filed from
// several threads.
void CriarPastaUmaVez(const QString& dir)
{
    static QMutex trava;
    static QSet<QString> feitas;
    const QMutexLocker travado(&trava);
    if (feitas.contains(dir))
        return;
    // A failure is not remembered, so the next call for the same folder tries again. The caller is
    // not told of it.
    if (QDir().mkpath(dir))
        feitas.insert(dir);
}

QString TArquivosConf::GetPathDownload(const QString& xNome, const QString& CNPJ, const QString& IE,
                                       const QDate& Data)
{
    // The fallback is stored in DownloadDFe, so it stays from then on and is also what GravarIni
    // writes.
    if (DownloadDFe.PathDownload.isEmpty())
        DownloadDFe.PathDownload = PathSalvar();
    QString base = DownloadDFe.PathDownload;
    // The name is reduced to ASCII letters and digits, which keeps separators and other awkward
    // characters out of the folder name.
    if (DownloadDFe.SepararPorNome && !xNome.isEmpty())
        acrescentar(base, soLetrasDigitos(xNome));
    return GetPath(base, QStringLiteral("Down"), CNPJ, IE, Data, {});
}

QString TArquivosConf::GetPathDownloadEvento(TZUDaTipoEvento tipoEvento, const QString& xNome, const QString& CNPJ,
                                             const QString& IE, const QDate& Data)
{
    if (DownloadDFe.PathDownload.isEmpty())
        DownloadDFe.PathDownload = PathSalvar();
    QString base = DownloadDFe.PathDownload;
    if (DownloadDFe.SepararPorNome && !xNome.isEmpty())
        acrescentar(base, soLetrasDigitos(xNome));
    // GetPath creates the folder up to this point; the level for the event type is added
    // afterwards, which is why the folder is created a second time below.
    QString dir = GetPath(base, QStringLiteral("Evento"), CNPJ, IE, Data, {});
    if (AdicionarLiteral)
        acrescentar(dir, TipoEventoToDescricao(tipoEvento));
    CriarPastaUmaVez(dir);
    return dir;
}

void TArquivosConf::Assign(const TArquivosConf& de)
{
    // Reads through the getters, so the source's defaults are settled first and the target
    // receives finished paths.
    m_pathSalvar = de.PathSalvar();
    m_pathSchemas = de.PathSchemas();
    m_iniServicos = de.IniServicos();
    Salvar = de.Salvar;
    AdicionarLiteral = de.AdicionarLiteral;
    SepararPorCNPJ = de.SepararPorCNPJ;
    SepararPorIE = de.SepararPorIE;
    SepararPorModelo = de.SepararPorModelo;
    SepararPorAno = de.SepararPorAno;
    // Copied straight to the fields: the source already keeps the day-within-month rule, so the
    // setters have nothing to correct.
    m_porMes = de.m_porMes;
    m_porDia = de.m_porDia;
    DownloadDFe = de.DownloadDFe;
    OrdenacaoPath = de.OrdenacaoPath;
}

// Every key lives in the session section, so without a session name nothing is saved. The getters
// write finished paths, defaults included. OrdenacaoPath is not stored.
void TArquivosConf::GravarIni(platform::IniFile& ini) const
{
    const QString& s = fpConfiguracoes.SessaoIni();
    if (s.isEmpty())
        return;
    ini.writeString(s, u"PathSalvar", PathSalvar());
    ini.writeString(s, u"PathSchemas", PathSchemas());
    ini.writeString(s, u"IniServicos", IniServicos());
    ini.writeBool(s, u"SalvarArq", Salvar);
    ini.writeBool(s, u"AdicionarLiteral", AdicionarLiteral);
    ini.writeBool(s, u"SepararPorCNPJ", SepararPorCNPJ);
    ini.writeBool(s, u"SepararPorIE", SepararPorIE);
    ini.writeBool(s, u"SepararPorModelo", SepararPorModelo);
    ini.writeBool(s, u"SepararPorAno", SepararPorAno);
    ini.writeBool(s, u"SepararPorMes", m_porMes);
    ini.writeBool(s, u"SepararPorDia", m_porDia);
    ini.writeString(s, u"Download.PathDownload", DownloadDFe.PathDownload);
    ini.writeBool(s, u"Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const platform::IniFile& ini)
{
    const QString& s = fpConfiguracoes.SessaoIni();
    if (s.isEmpty())
        return;
    setPathSalvar(ini.readString(s, u"PathSalvar", PathSalvar()));
    setPathSchemas(ini.readString(s, u"PathSchemas", PathSchemas()));
    setIniServicos(ini.readString(s, u"IniServicos", IniServicos()));
    Salvar = ini.readBool(s, u"SalvarArq", Salvar);
    AdicionarLiteral = ini.readBool(s, u"AdicionarLiteral", AdicionarLiteral);
    SepararPorCNPJ = ini.readBool(s, u"SepararPorCNPJ", SepararPorCNPJ);
    SepararPorIE = ini.readBool(s, u"SepararPorIE", SepararPorIE);
    SepararPorModelo = ini.readBool(s, u"SepararPorModelo", SepararPorModelo);
    SepararPorAno = ini.readBool(s, u"SepararPorAno", SepararPorAno);
    // Month before day, because each setter can change the other flag. A file with month off and
    // day on ends with both on; in the opposite order it would end with both off.
    setSepararPorMes(ini.readBool(s, u"SepararPorMes", m_porMes));
    setSepararPorDia(ini.readBool(s, u"SepararPorDia", m_porDia));
    DownloadDFe.PathDownload = ini.readString(s, u"Download.PathDownload", DownloadDFe.PathDownload);
    DownloadDFe.SepararPorNome = ini.readBool(s, u"Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

// ---- TRespTecConf ----------------------------------------------------------------------------------------------

void TRespTecConf::Assign(const TRespTecConf& de)
{
    IdCSRT = de.IdCSRT;
    CSRT = de.CSRT;
}

void TRespTecConf::GravarIni(platform::IniFile& ini) const
{
    const QString& s = fpConfiguracoes.SessaoIni();
    if (s.isEmpty())
        return;
    ini.writeInteger(s, u"IdCSRT", IdCSRT);
    ini.writeString(s, u"CSRT", CSRT);
}

// Both values belong to the session section, so without a session name they stay as they are.
void TRespTecConf::LerIni(const platform::IniFile& ini)
{
    const QString& s = fpConfiguracoes.SessaoIni();
    if (s.isEmpty())
        return;
    IdCSRT = ini.readInteger(s, u"IdCSRT", IdCSRT);
    CSRT = ini.readString(s, u"CSRT", CSRT);
}

// ---- TConfiguracoes --------------------------------------------------------------------------------------------

TConfiguracoes::TConfiguracoes(TZUDaDFe* owner) : m_owner(owner)
{
    m_geral = std::make_unique<TGeralConf>(*this);
    m_webServices = std::make_unique<TWebServicesConf>(*this);
    m_certificados = std::make_unique<TCertificadosConf>(*this);
    m_arquivos = std::make_unique<TArquivosConf>(*this);
    m_respTec = std::make_unique<TRespTecConf>(*this);
}

// The session name is set after the groups have been built, so their constructors cannot rely on
// it.
TConfiguracoes::TConfiguracoes(TZUDaDFe* owner, const QString& aSessaoIni) : TConfiguracoes(owner)
{
    m_sessaoIni = aSessaoIni;
}

TConfiguracoes::~TConfiguracoes() = default;

// Null without an owner. Setters test for that and then just store the value, which lets a
// configuration be used on its own.
TDFeSSL* TConfiguracoes::SSL() const { return m_owner ? m_owner->SSLPtr() : nullptr; }

QString TConfiguracoes::PastaDoPrograma()
{
    // Qt can tell the program's folder only while an application object exists; without one the
    // current directory serves.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return comBarra(dir);
}

// Copies the five groups and nothing else: the owner, the session name, ChaveCryptINI and
// PastaChaveSegredos remain the target's own.
void TConfiguracoes::Assign(const TConfiguracoes& de)
{
    m_geral->Assign(de.Geral());
    m_webServices->Assign(de.WebServices());
    m_certificados->Assign(de.Certificados());
    m_arquivos->Assign(de.Arquivos());
    m_respTec->Assign(de.RespTec());
}

void TConfiguracoes::GravarIni(platform::IniFile& ini) const
{
    m_geral->GravarIni(ini);
    m_webServices->GravarIni(ini);
    m_certificados->GravarIni(ini);
    m_arquivos->GravarIni(ini);
    m_respTec->GravarIni(ini);
}

// Groups are loaded in turn with no rollback. If the web services group rejects Ambiente, the
// general settings are already in place and the three groups after it have not been read.
void TConfiguracoes::LerIni(const platform::IniFile& ini, bool ValidarAmbiente)
{
    m_geral->LerIni(ini);
    m_webServices->LerIni(ini, ValidarAmbiente);
    m_certificados->LerIni(ini);
    m_arquivos->LerIni(ini);
    m_respTec->LerIni(ini);
}

// Replaces the service parameters with those of a named file. Here a file that is absent or cannot
// be opened is an error, and Params is untouched in that case.
void TConfiguracoes::LerParams(const QString& NomeArqParams)
{
    QFile f(NomeArqParams);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        throw ZADOdUVuDuriduvor(QStringLiteral("Arquivo de Parâmetro não encontrado: ") + NomeArqParams);
    QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    m_webServices->Params = linhas;
}

// An empty secret is stored as an empty value, which LerSegredo reads back as empty. The bytes
// must be UTF-8 text, because they pass through a QString in both directions.
QString TConfiguracoes::ProtegerSegredo(const QByteArray& valor) const
{
    if (valor.isEmpty())
        return {};
    // LerSegredo must choose the key folder by this same rule. A change of PastaChaveSegredos
    // between saving and loading makes it look elsewhere for the key.
    const platform::crypto::SecretProtector protector(PastaChaveSegredos.isEmpty() ? PastaDoPrograma()
                                                                                   : PastaChaveSegredos);
    return protector.protect(QString::fromUtf8(valor), platform::crypto::SecretKind::LocalSetting);
}

// Accepts the protected form and the earlier ones, told apart by isProtected. An earlier value is
// Base64, opened with ChaveCryptINI if set, else with chaveAntiga, else taken as the plain bytes.
// Values in the old forms turn into the protected one at the next GravarIni.
QByteArray TConfiguracoes::LerSegredo(const QString& gravado, const QByteArray& chaveAntiga) const
{
    if (gravado.isEmpty())
        return {};
    if (platform::crypto::SecretProtector::isProtected(gravado)) {
        const platform::crypto::SecretProtector protector(PastaChaveSegredos.isEmpty() ? PastaDoPrograma()
                                                                                       : PastaChaveSegredos);
        try {
            return protector.unprotect(gravado).toUtf8();
        } catch (const platform::crypto::CryptoError& e) {
            // Turns the crypto failure into the component's own exception type, so callers need
            // not know the platform's. The secret is not replaced by an empty one, which would
            // pass for a password that was never set.
            throw ZADOdUVuDuriduvor(e.message());
        }
    }
    // The forms older files hold.
    const QByteArray bytes = QByteArray::fromBase64(gravado.toLatin1());
    // ChaveCryptINI comes first: when it is set, the caller's old key is ignored, even for the
    // proxy password.
    if (!ChaveCryptINI.isEmpty())
        return TDFeSSL::StrCrypt(bytes, ChaveCryptINI);
    if (!chaveAntiga.isEmpty())
        return TDFeSSL::StrCrypt(bytes, chaveAntiga);
    return bytes;
}

} // namespace kiv::fiscal
