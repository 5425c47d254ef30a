// Configuration of the NF-e/NFC-e component: model and layout version, the NFC-e security code, and the folders of
// NF-e, event and voiding files.
#pragma once

#include "fiscal/base/TConfiguracoes.h"
#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/NFeLayouts.h"

namespace kiv::fiscal::nfe {

// Holds the NF-e side of the component's configuration as two setting groups and the object that
// owns them. TConfiguracoesNFe creates both groups in its constructor and returns them already
// cast to their NF-e types, so callers reach the fields below without casting. Settings that need
// normalising or carry derived state sit behind setters, while plain switches and folders are
// public fields. Both groups override the same three methods, for copying, saving and loading, so
// a new field has to be added to all three.
class TGeralConfNFe : public TGeralConf {
public:
    using TGeralConf::TGeralConf;
    void Assign(const TGeralConf& de) override;
    void GravarIni(platform::IniFile& ini) const override;
    void LerIni(const platform::IniFile& ini) override;

    [[nodiscard]] TpcnModeloDF ModeloDF() const { return m_modeloDF; }
    void setModeloDF(TpcnModeloDF value);
    [[nodiscard]] int ModeloDFCodigo() const { return m_modeloDFCodigo; }
    [[nodiscard]] TpcnVersaoDF VersaoDF() const { return m_versaoDF; }
    void setVersaoDF(TpcnVersaoDF value) { m_versaoDF = value; }
    bool AtualizarXMLCancelado = false;
    [[nodiscard]] const QString& IdCSC() const { return m_idCSC; }
    void setIdCSC(const QString& value);
    [[nodiscard]] const QString& CSC() const { return m_csc; }
    void setCSC(const QString& value);
    TpcnVersaoQrCode VersaoQRCode = TpcnVersaoQrCode::veqr200;
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;

private:
    TpcnModeloDF m_modeloDF = TpcnModeloDF::moNFe;
    // Must agree with the default model above, because no setter runs at construction; afterwards
    // setModeloDF keeps the pair together.
    int m_modeloDFCodigo = 55;
    TpcnVersaoDF m_versaoDF = TpcnVersaoDF::ve400;
    // Empty until set; afterwards setIdCSC holds it to six characters.
    QString m_idCSC;
    QString m_csc;
};

class TArquivosConfNFe : public TArquivosConf {
public:
    using TArquivosConf::TArquivosConf;
    void Assign(const TArquivosConf& de) override;
    void GravarIni(platform::IniFile& ini) const override;
    void LerIni(const platform::IniFile& ini) override;

    bool EmissaoPathNFe = false;
    bool SalvarEvento = false;
    bool SalvarApenasNFeProcessadas = false;
    bool NormatizarMunicipios = false;
    QString PathNFe;
    QString PathInu;
    QString PathEvento;
    QString PathArquivoMunicipios;

    // Leaving Modelo at 0 means the owner's own model decides the folder literal.
    QString GetPathNFe(const QDate& Data = {}, const QString& CNPJ = {}, const QString& IE = {}, int Modelo = 0);
    QString GetPathInu(const QString& CNPJ = {}, const QString& IE = {}, const QString& AModelo = {});
    // Unlike the two functions above, this one also creates the folder it returns, so a call
    // touches the disk.
    QString GetPathEvento(TZUDaTipoEvento tipoEvento, const QString& CNPJ = {}, const QString& IE = {},
                          const QDate& Data = {});
};

class TConfiguracoesNFe : public TConfiguracoes {
public:
    explicit TConfiguracoesNFe(TZUDaDFe* owner);
    // The static_cast is valid only while the base holds the TGeralConfNFe installed by the
    // constructor. Replacing it through setGeral with another type would make this undefined
    // behaviour; the same holds for Arquivos.
    [[nodiscard]] TGeralConfNFe& Geral() const { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    [[nodiscard]] TArquivosConfNFe& Arquivos() const
    {
        return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos());
    }
};

} // namespace kiv::fiscal::nfe
