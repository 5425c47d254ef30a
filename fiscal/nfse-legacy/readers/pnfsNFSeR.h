// Reads one RPS or NFS-e of the older generation into its record: tells an RPS from an NFS-e by the
// document's elements, finds the provider when the caller names none, reads what every NFS-e shares and
// hands the document to the reader of the provider's layout family.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSe.h"
#include "fiscal/nfse-legacy/readers/pnfsLeitorXml.h"

#include <initializer_list>

namespace kiv::fiscal::nfselegado {

// The Simples flag as the document states it: an element it does not hold, or a value that is no code of the
// flag, leaves the record saying nothing (the DANFSe then prints no flag).
inline void lerOptanteSimples(TNFSe& n, const QString& valor)
{
    bool ok = false;
    const TnfseSimNao v = pnfsConversao::StrToSimNao(ok, valor.trimmed());
    if (!ok || valor.trimmed().isEmpty())
        return;
    n.OptanteSimplesNacional = v;
    n.OptanteSimplesNacionalInformado = true;
}

// Dates of the record written in the fixed forms the readers store ("dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy").
QString pnfsNFSeWDataHora(TDataHora d);
QString pnfsNFSeWData(TDataHora d);

class TNFSeR {
public:
    // The record is the caller's: filled, never cleared first, never freed.
    explicit TNFSeR(TNFSe& nfse) : m_nfse(nfse) {}
    TNFSeR(const TNFSeR&) = delete;
    TNFSeR& operator=(const TNFSeR&) = delete;

    TLeitorXml Leitor;
    QString VersaoXML;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum; // proNenhum: found from the document
    TnfseProvedor ProvedorConf = TnfseProvedor::proNenhum;
    bool TabServicosExt = false;
    QString PathIniCidades; // folder of "Cidades.ini"
    TnfseSimNao Producao = TnfseSimNao::snSim;
    TVersaoNFSe VersaoNFSe = TVersaoNFSe::ve100;
    TLayOutXML LayoutXML = TLayOutXML::loNone;

    // Reads Leitor's text into the record. False, with the reason in Erro(), when the text is no document,
    // neither an RPS nor an NFS-e, of a layout without a reader, or holds a value its kind cannot take; what
    // was read before the fault stays in the record. Never raises.
    bool LerXml();
    [[nodiscard]] const QString& Erro() const { return m_erro; }
    [[nodiscard]] TNFSe& NFSe() { return m_nfse; }

private:
    bool LerRps();
    bool LerNFSe();
    TnfseProvedor CodCidadeToProvedor(const QString& codigo) const;
    void LerItemListaServico();
    bool eh(std::initializer_list<TnfseProvedor> ps) const;
    QString Endereco(const QString& tag) const; // rule A1
    static QString CodigoMunicipioA2(const QString& codigo);
    static QString NomeMunicipioA3(const QString& codigo);
    // A date in whichever of its forms SigCorp and ELv2 write it ("MM/dd/yyyy HH:mm:ss", ISO with or without the
    // time, "dd/MM/yyyy"); an empty text leaves `destino` as it was.
    static void LerDataVariavel(const QString& texto, const QString& tag, TDataHora& destino);
    // An ABRASF party's address in the current group: the street (its description first when `descricao`), the
    // municipality by its code, else its city (else its IBGE code when `ibge`; rule A2 only for a code above "0"
    // when `soPositivo`), the state (else `ufPadrao`), the postcode and the municipality's name.
    void LerEnderecoAbrasf(TEndereco& e, bool descricao, bool ibge, const QString& ufPadrao, bool soPositivo = false);
    // An ABRASF customer's identification (CPF, else CNPJ) and contact, their groups at `nivel`.
    void LerIdentificacaoTomadorAbrasf(TDadosTomador& t, int nivel);

    bool LerRps_ABRASFv1();
    bool LerNFSe_ABRASFv1();
    bool LerRps_ABRASFv2();
    bool LerNFSe_ABRASFv2();
    bool LerRps_Agili();
    bool LerNFSe_Agili();
    bool LerRps_ISSDSF();
    bool LerNFSe_ISSDSF();
    bool LerRps_SP();
    bool LerNFSe_SP();
    bool LerRps_Equiplano();
    bool LerNFSe_Equiplano();
    bool LerRps_AssessorPublico();
    bool LerRps_SMARAPD();
    bool LerNFSe_SMARAPD();
    bool LerNFSe_Infisc();
    bool LerNFSe_Infiscv10();
    bool LerNFSe_Infiscv11();
    bool LerRps_EL();
    bool LerNFSe_EL();
    void LerGruposComuns_EL(bool valores);
    bool LerRps_Siat();
    bool LerNFSe_Siat();
    bool LerRps_Governa();
    bool LerNFSe_Governa();
    bool LerNFSe_CONAM();
    bool LerNFSe_Giap();
    bool LerNFSe_IPM();
    bool LerNFSe_SigIss();

    TNFSe& m_nfse;
    int FNivel = 0;
    QString m_erro;
};

} // namespace kiv::fiscal::nfselegado
