// The older generation's RPS writers: the frame every layout writer follows and the owner that picks the
// writer of a layout family.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TGerador.h"
#include "fiscal/nfse-legacy/pnfsNFSe.h"

#include <QDateTime>
#include <initializer_list>
#include <memory>

namespace kiv::fiscal::nfselegado {

class TNFSeW;

enum class TnfseTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };

// Carried for the callers; the writers do not consult them.
struct TGeradorOpcoesNFSeW {
    bool AjustarTagNro = true;
    bool NormatizarMunicipios = false;
    TnfseTagAssinatura GerarTagAssinatura = TnfseTagAssinatura::taSomenteSeAssinada;
    QString PathArquivoMunicipios;
    bool ValidarInscricoes = false;
    bool ValidarListaServicos = false;
};

class TNFSeWClass {
public:
    explicit TNFSeWClass(TNFSeW* owner);
    virtual ~TNFSeWClass() = default;
    TNFSeWClass(const TNFSeWClass&) = delete;
    TNFSeWClass& operator=(const TNFSeWClass&) = delete;

    // The base has no layout: both raise EZUDaException "<class>.<operation>, não implementado".
    virtual QString ObterNomeArquivo();
    // The document goes into Gerador.ArquivoFormatoXML; true when no alert was raised. The text is kept
    // either way: the alerts say what is wrong in it.
    virtual bool GerarXml();

    TGerador Gerador;
    // The generator options the caller sets (alert format, accents, blanks, indentation); every document
    // starts from a fresh copy of them, so what one document changes never reaches the next.
    TGeradorOpcoes OpcoesGerador;
    TGeradorOpcoesNFSeW Opcoes;
    TNFSe* NFSe = nullptr;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    QString Atributo;
    QString Prefixo3;
    QString Prefixo4;
    QString Identificador;
    QString URL;
    TVersaoNFSe VersaoNFSe = TVersaoNFSe::ve100;
    QString DefTipos;
    QString ServicoEnviar;
    QString QuebradeLinha = QStringLiteral(";");
    QString VersaoDados = QStringLiteral("1.0");
    TZUDaTipoAmbiente Ambiente = TZUDaTipoAmbiente::taProducao;

protected:
    virtual const char* NomeClasse() const { return "TNFSeWClass"; }
    // Frame steps: empties the generator and starts its options afresh; finishes and answers the result.
    void Iniciar();
    bool Concluir();
    void CriticarValores();
    // Every writer's file name: the digits of the record's Id and ".xml".
    QString NomeArquivoPeloId() const;
    // The namespace declaration of the root into `Atributo`: `URL` and the schema part, bound to `Prefixo4`
    // when there is one.
    void MontarAtributo(QString defTipos);
    // The ABRASF groups both generations write alike.
    void CampoCpfCnpj(const QString& id, const QString& cpfCnpj);
    void GerarRpsSubstituido();
    // The writers branch on single providers.
    bool eh(std::initializer_list<TnfseProvedor> ps) const;

    TNFSeW* m_owner;
};

class TNFSeW {
public:
    explicit TNFSeW(TNFSe& nfse);
    ~TNFSeW();
    TNFSeW(const TNFSeW&) = delete;
    TNFSeW& operator=(const TNFSeW&) = delete;

    [[nodiscard]] TLayOutXML LayOutXML() const { return m_layout; }
    // A new family replaces the writer (its settings with it); the same family keeps it. A family whose
    // writer is not built keeps the base, whose generation fails.
    void SetLayOutXML(TLayOutXML layout);
    void Clear();
    bool GerarXml() { return m_writer->GerarXml(); }
    [[nodiscard]] TNFSeWClass& NFSeWClass() { return *m_writer; }
    [[nodiscard]] TNFSe& NFSe() { return m_nfse; }

private:
    TNFSe& m_nfse;
    TLayOutXML m_layout = TLayOutXML::loNone;
    std::unique_ptr<TNFSeWClass> m_writer;
};

namespace pnfsNFSeW {

// The record's day count as a date and time, in no time zone: the same text on every workstation.
QDateTime DataHoraDe(TDataHora d);
QString Digitos(const QString& s);
// A competence typed in one of the fixed forms the towns write ("yyyy-MM-dd", "dd/MM/yyyy", "yyyy-MM",
// "MM/yyyy", "yyyyMM"), whatever the workstation's settings; an invalid date when it is none of them.
QDate Competencia(const QString& texto);
// An attribute value between double quotes.
QString ValorAtributo(const QString& v);
// An amount as the generator takes it as a field value.
inline QVariant moeda(const Moeda& m) { return QVariant::fromValue(m); }

} // namespace pnfsNFSeW

} // namespace kiv::fiscal::nfselegado
