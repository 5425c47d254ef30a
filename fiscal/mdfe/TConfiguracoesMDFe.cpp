/*
 * Adds the MDF-e settings to the shared configuration: layout version, saving options and folders.
 * The constructor installs the MDF-e versions of the general and file parts, and these extend the
 * inherited copy, save and load by calling the base first and then handling their own fields. Both
 * parts use the ini section named by the owning configuration. The path methods turn the stored
 * folders into the one for a given document or event.
 */
#include "fiscal/mdfe/TConfiguracoesMDFe.h"

#include "fiscal/base/DFeCodigos.h"
#include "platform/ini/IniFile.h"

#include <QDir>

namespace kiv::fiscal::mdfe {

void TGeralConfMDFe::Assign(const TGeralConf& de)
{
    TGeralConf::Assign(de);
    // The parameter is the base type, so a source that is not an MDF-e configuration copies just
    // the shared fields and leaves VersaoDF as it was.
    if (const auto* m = dynamic_cast<const TGeralConfMDFe*>(&de))
        VersaoDF = m->VersaoDF;
}

void TGeralConfMDFe::GravarIni(platform::IniFile& ini) const
{
    TGeralConf::GravarIni(ini);
    // The ordinal is stored, not the version text: ve300 is saved as 1. Reordering TVersaoMDFe
    // would change the meaning of files already saved.
    ini.writeInteger(fpConfiguracoes.SessaoIni(), u"VersaoDF", int(VersaoDF));
}

void TGeralConfMDFe::LerIni(const platform::IniFile& ini)
{
    TGeralConf::LerIni(ini);
    // The current value is the default, so a missing key changes nothing.
    const int v = ini.readInteger(fpConfiguracoes.SessaoIni(), u"VersaoDF", int(VersaoDF));
    // An ordinal outside the list keeps the current version.
    if (v >= 0 && v <= int(TVersaoMDFe::ve300))
        VersaoDF = TVersaoMDFe(v);
}

void TArquivosConfMDFe::Assign(const TArquivosConf& de)
{
    TArquivosConf::Assign(de);
    const auto* m = dynamic_cast<const TArquivosConfMDFe*>(&de);
    // With a plain TArquivosConf the shared fields are already copied and the MDF-e ones keep
    // their values.
    if (!m)
        return;
    EmissaoPathMDFe = m->EmissaoPathMDFe;
    SalvarEvento = m->SalvarEvento;
    SalvarApenasMDFeProcessados = m->SalvarApenasMDFeProcessados;
    NormatizarMunicipios = m->NormatizarMunicipios;
    PathMDFe = m->PathMDFe;
    PathEvento = m->PathEvento;
    PathArquivoMunicipios = m->PathArquivoMunicipios;
}

void TArquivosConfMDFe::GravarIni(platform::IniFile& ini) const
{
    TArquivosConf::GravarIni(ini);
    // The key names below must stay identical to those in LerIni, or a saved setting is not found
    // on loading.
    const QString& s = fpConfiguracoes.SessaoIni();
    ini.writeBool(s, u"SalvarEvento", SalvarEvento);
    ini.writeBool(s, u"SalvarApenasMDFeProcessados", SalvarApenasMDFeProcessados);
    ini.writeBool(s, u"EmissaoPathMDFe", EmissaoPathMDFe);
    ini.writeBool(s, u"NormatizarMunicipios", NormatizarMunicipios);
    ini.writeString(s, u"PathMDFe", PathMDFe);
    ini.writeString(s, u"PathEvento", PathEvento);
    ini.writeString(s, u"PathArquivoMunicipios", PathArquivoMunicipios);
}

void TArquivosConfMDFe::LerIni(const platform::IniFile& ini)
{
    TArquivosConf::LerIni(ini);
    const QString& s = fpConfiguracoes.SessaoIni();
    // Each read passes the field's present value as default, so an ini with only some of the keys
    // overrides just those.
    SalvarEvento = ini.readBool(s, u"SalvarEvento", SalvarEvento);
    SalvarApenasMDFeProcessados = ini.readBool(s, u"SalvarApenasMDFeProcessados", SalvarApenasMDFeProcessados);
    EmissaoPathMDFe = ini.readBool(s, u"EmissaoPathMDFe", EmissaoPathMDFe);
    NormatizarMunicipios = ini.readBool(s, u"NormatizarMunicipios", NormatizarMunicipios);
    PathMDFe = ini.readString(s, u"PathMDFe", PathMDFe);
    PathEvento = ini.readString(s, u"PathEvento", PathEvento);
    PathArquivoMunicipios = ini.readString(s, u"PathArquivoMunicipios", PathArquivoMunicipios);
}

QString TArquivosConfMDFe::GetPathMDFe(const QDateTime& Data, const QString& CNPJ, const QString& IE)
{
    // Only the date of Data is passed on, so the time of day cannot affect the folder. The caller
    // decides which date that is; EmissaoPathMDFe is not consulted here.
    return GetPath(PathMDFe, QStringLiteral("MDFe"), CNPJ, IE, Data.date(), QStringLiteral("MDFe"));
}

QString TArquivosConfMDFe::GetPathEvento(TZUDaTipoEvento tipoEvento, const QString& CNPJ, const QString& IE,
                                         const QDateTime& Data)
{
    QString dir = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, IE, Data.date(), {});
    if (AdicionarLiteral) {
        // Either separator is accepted, since a configured folder may end in a backslash; this
        // avoids doubling it.
        if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
            dir += QLatin1Char('/');
        dir += TipoEventoToDescricao(tipoEvento);
    }
    // The event subfolder is appended after GetPath has returned, so the full path is created
    // here. mkpath also makes missing parents and accepts a folder that already exists. With
    // AdicionarLiteral set, the returned path has no trailing separator.
    QDir().mkpath(dir);
    return dir;
}

TConfiguracoesMDFe::TConfiguracoesMDFe(TZUDaDFe* owner) : TConfiguracoes(owner)
{
    setSessaoIni(QStringLiteral("MDFe"));
    WebServices().ResourceName = QStringLiteral("ZUDaMDFeServicos");
    // The replaced parts receive this object by reference and look up its section name on each
    // save or load, while ownership of them passes to the configuration.
    setGeral(std::make_unique<TGeralConfMDFe>(*this));
    setArquivos(std::make_unique<TArquivosConfMDFe>(*this));
}

} // namespace kiv::fiscal::mdfe
