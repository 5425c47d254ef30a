// Configuration of the MDF-e component: the layout version, the manifest and event folders and the file settings of
// the MDF-e, over the base configuration.
#pragma once

#include "fiscal/base/TConfiguracoes.h"
#include "fiscal/mdfe/MDFeConversao.h"

#include <QDateTime>

namespace kiv::fiscal::mdfe {

class TGeralConfMDFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;
    // The parameter is the base type, so a source that is not itself a TGeralConfMDFe has no
    // VersaoDF to hand over.
    void Assign(const TGeralConf& de) override;
    void GravarIni(platform::IniFile& ini) const override;
    void LerIni(const platform::IniFile& ini) override;

    TVersaoMDFe VersaoDF = TVersaoMDFe::ve300;
};

class TArquivosConfMDFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;
    void Assign(const TArquivosConf& de) override;
    void GravarIni(platform::IniFile& ini) const override;
    void LerIni(const platform::IniFile& ini) override;

    // Chooses the date behind the dated folders: TZUDaMDFeDAMDFEFR::GetSeparadorPathPDF takes the
    // manifest's emission date when this is true and today's date when it is false.
    bool EmissaoPathMDFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasMDFeProcessados = false;
    bool NormatizarMunicipios = false;
    QString PathMDFe;
    QString PathEvento;
    QString PathArquivoMunicipios;

    QString GetPathMDFe(const QDateTime& Data = {}, const QString& CNPJ = {}, const QString& IE = {});
    QString GetPathEvento(TZUDaTipoEvento tipoEvento, const QString& CNPJ = {}, const QString& IE = {},
                          const QDateTime& Data = {});
};

class TConfiguracoesMDFe : public TConfiguracoes {
public:
    explicit TConfiguracoesMDFe(TZUDaDFe* owner);
    // The cast is unchecked. It is valid only while the base holds a TGeralConfMDFe, so whatever
    // object the base is given must be of that class; Arquivos() relies on the same rule with
    // TArquivosConfMDFe.
    [[nodiscard]] TGeralConfMDFe& Geral() const { return static_cast<TGeralConfMDFe&>(TConfiguracoes::Geral()); }
    [[nodiscard]] TArquivosConfMDFe& Arquivos() const
    {
        return static_cast<TArquivosConfMDFe&>(TConfiguracoes::Arquivos());
    }
};

} // namespace kiv::fiscal::mdfe
