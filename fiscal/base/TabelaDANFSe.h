// The tables the DANFSe templates read, and the columns both NFS-e generations' printers fill alike from
// their records (which share these field names).
#pragma once

#include "fiscal/base/ZUDaFormatacao.h"
#include "platform/decimal/Decimal.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportDataSource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <utility>

namespace kiv::fiscal {

// An in-memory table the template reads: columns in order, rows of values. A column the table does not have
// is not set: each generation's tables have their own columns.
class TabelaDANFSe : public platform::report::ReportDataSource {
public:
    TabelaDANFSe() = default;
    explicit TabelaDANFSe(const QStringList& campos) : m_campos(campos) {}
    void Limpar() { m_linhas.clear(); }
    void Append() { m_linhas.append(QVariantList(m_campos.size())); }
    void Set(const QString& campo, const QVariant& valor);
    [[nodiscard]] QVariant Get(const QString& campo, int linha = 0) const;
    [[nodiscard]] QStringList fieldNames() const override { return m_campos; }
    [[nodiscard]] int rowCount() const override { return int(m_linhas.size()); }
    [[nodiscard]] QVariant value(int row, int field) const override { return m_linhas.at(row).at(field); }

private:
    QStringList m_campos;
    QList<QVariantList> m_linhas;
};

// The tables of one DANFSe by name, each from its comma-separated columns.
class TabelasDANFSe {
public:
    using Copia = std::map<QString, TabelaDANFSe>;

    explicit TabelasDANFSe(std::span<const std::pair<const char*, const char*>> definicao);

    TabelaDANFSe& T(const QString& nome) { return *m_tabelas.at(nome); }
    [[nodiscard]] const TabelaDANFSe& Tabela(const QString& nome) const { return *m_tabelas.at(nome); }
    void Limpar();
    // The report reads a copy of its own, so that several notes make one document; keep it as long as
    // the report's pages.
    [[nodiscard]] std::unique_ptr<Copia> CopiarPara(platform::report::Report& r) const;

private:
    std::map<QString, std::unique_ptr<TabelaDANFSe>> m_tabelas;
};

// The program's preview and printer (windows live above this layer).
struct SaidaDANFSe {
    std::function<void(platform::report::ReportDocument&, const QString& titulo)> previsualizar;
    std::function<void(platform::report::ReportDocument&, const QString& impressora, int copias, bool dialogo)> imprimir;
};

// A logo for the table: the file's bytes, or the text itself when there is no such file.
[[nodiscard]] QByteArray BytesDoLogo(const QString& logo);

// The address columns of a party's table.
template <class E>
void ColunasEndereco(TabelaDANFSe& t, const E& e)
{
    t.Set(QStringLiteral("Endereco"), e.Endereco);
    t.Set(QStringLiteral("Numero"), e.Numero);
    t.Set(QStringLiteral("Complemento"), e.Complemento);
    t.Set(QStringLiteral("Bairro"), e.Bairro);
    t.Set(QStringLiteral("CodigoMunicipio"), e.CodigoMunicipio);
    t.Set(QStringLiteral("UF"), e.UF);
    // A note without a CEP prints none (not a CEP of zeros).
    bool temCep = false;
    for (const QChar c : QString(e.CEP))
        temCep = temCep || (c.isDigit() && c != QLatin1Char('0'));
    t.Set(QStringLiteral("CEP"), temCep ? FormatarCEP(e.CEP) : QString());
    t.Set(QStringLiteral("xMunicipio"), e.xMunicipio);
    t.Set(QStringLiteral("CodigoPais"), QString::number(e.CodigoPais));
}

// A document as the page prints it: a CPF up to eleven characters, else a CNPJ; none where the note gives none,
// never one of zeros.
[[nodiscard]] QString DocumentoImpresso(const QString& cpfCnpj);
// The provider's CNPJ likewise: none where the note gives none.
[[nodiscard]] QString CnpjImpresso(const QString& cnpj);
// Where a note's PDF is written: the folder (made when missing) and the file's name.
[[nodiscard]] QString CaminhoPdf(QString pasta, const QString& nome);

// The identification columns both generations fill alike: the RPS's number (as the note has it: the NFS-e's mask
// would make a year of its first digits) and series, the NFS-e's number and the one it replaces (each as `numero`
// prints it), the verification code and the link.
template <class Nota, class Numero>
void ColunasIdentificacao(TabelaDANFSe& id, const Nota& n, const Numero& numero)
{
    id.Set(QStringLiteral("id"), QString(n.IdentificacaoRps.Numero + n.IdentificacaoRps.Serie));
    id.Set(QStringLiteral("Numero"), n.IdentificacaoRps.Numero);
    id.Set(QStringLiteral("Serie"), n.IdentificacaoRps.Serie);
    id.Set(QStringLiteral("NumeroNFSe"), numero(n.Numero));
    id.Set(QStringLiteral("NFSeSubstituida"), numero(n.NfseSubstituida));
    id.Set(QStringLiteral("CodigoVerificacao"), n.CodigoVerificacao);
    id.Set(QStringLiteral("LinkNFSe"), n.Link);
}

// The columns a party's table has alike in both generations: its registrations, name, address and contact
// (the document, which each table names in its own way, apart).
template <class E, class C>
void ColunasParte(TabelaDANFSe& t, const QString& im, const QString& ie, const QString& razao, const E& e, const C& contato)
{
    t.Set(QStringLiteral("InscricaoMunicipal"), im);
    t.Set(QStringLiteral("InscricaoEstadual"), ie);
    t.Set(QStringLiteral("RazaoSocial"), razao);
    ColunasEndereco(t, e);
    t.Set(QStringLiteral("Telefone"), FormatarFone(contato.Telefone, {}));
    t.Set(QStringLiteral("Email"), contato.Email);
}

// The provider's columns from the issuer of the component's settings, over what the note says.
template <class Emitente>
void ColunasEmitente(TabelaDANFSe& pr, const Emitente& e)
{
    const auto& d = e.DadosEmitente;
    pr.Set(QStringLiteral("Cnpj"), FormatarCNPJ(e.CNPJ));
    pr.Set(QStringLiteral("InscricaoMunicipal"), e.InscMun);
    pr.Set(QStringLiteral("InscricaoEstadual"), FormatarIE(d.InscricaoEstadual, d.UF));
    pr.Set(QStringLiteral("RazaoSocial"), e.RazSocial);
    pr.Set(QStringLiteral("NomeFantasia"), d.NomeFantasia);
    pr.Set(QStringLiteral("Endereco"), d.Endereco);
    pr.Set(QStringLiteral("Numero"), d.Numero);
    pr.Set(QStringLiteral("Complemento"), d.Complemento);
    pr.Set(QStringLiteral("Bairro"), d.Bairro);
    pr.Set(QStringLiteral("CodigoMunicipio"), d.CodigoMunicipio);
    pr.Set(QStringLiteral("UF"), d.UF);
    pr.Set(QStringLiteral("CEP"), FormatarCEP(d.CEP));
    pr.Set(QStringLiteral("xMunicipio"), d.Municipio);
    pr.Set(QStringLiteral("Telefone"), FormatarFone(d.Telefone, {}));
    pr.Set(QStringLiteral("Email"), d.Email);
}

// The service's texts and values, its description with the provider's line-break marker as CR.
template <class Servico>
void ColunasServico(TabelaDANFSe& sv, const Servico& s, const QString& quebraDeLinha)
{
    const auto& v = s.Valores;
    const auto dec = [](const platform::Decimal& d) { return QVariant::fromValue(d); };
    sv.Set(QStringLiteral("CodigoCnae"), s.CodigoCnae);
    sv.Set(QStringLiteral("CodigoTributacaoMunicipio"), s.CodigoTributacaoMunicipio);
    QString disc = s.Discriminacao;
    if (!quebraDeLinha.isEmpty())
        disc.replace(quebraDeLinha, QStringLiteral("\r"), Qt::CaseInsensitive);
    sv.Set(QStringLiteral("Discriminacao"), disc);
    sv.Set(QStringLiteral("CodigoPais"), QString::number(s.CodigoPais));
    sv.Set(QStringLiteral("NumeroProcesso"), s.NumeroProcesso);
    sv.Set(QStringLiteral("Descricao"), s.Descricao);
    sv.Set(QStringLiteral("ValorServicos"), dec(v.ValorServicos));
    sv.Set(QStringLiteral("ValorDeducoes"), dec(v.ValorDeducoes));
    sv.Set(QStringLiteral("ValorPis"), dec(v.ValorPis));
    sv.Set(QStringLiteral("ValorCofins"), dec(v.ValorCofins));
    sv.Set(QStringLiteral("ValorInss"), dec(v.ValorInss));
    sv.Set(QStringLiteral("ValorIr"), dec(v.ValorIr));
    sv.Set(QStringLiteral("ValorCsll"), dec(v.ValorCsll));
    sv.Set(QStringLiteral("ValorIss"), dec(v.ValorIss));
    sv.Set(QStringLiteral("OutrasRetencoes"), dec(v.OutrasRetencoes));
    sv.Set(QStringLiteral("BaseCalculo"), dec(v.BaseCalculo));
    sv.Set(QStringLiteral("ValorLiquidoNfse"), dec(v.ValorLiquidoNfse));
    sv.Set(QStringLiteral("ValorIssRetido"), dec(v.ValorIssRetido));
    sv.Set(QStringLiteral("DescontoCondicionado"), dec(v.DescontoCondicionado));
    sv.Set(QStringLiteral("DescontoIncondicionado"), dec(v.DescontoIncondicionado));
    sv.Set(QStringLiteral("OutrosDescontos"), dec(v.OutrosDescontos));
    sv.Set(QStringLiteral("ValorCargaTributaria"), dec(s.ValorCargaTributaria));
    sv.Set(QStringLiteral("PercentualCargaTributaria"), dec(s.PercentualCargaTributaria));
    sv.Set(QStringLiteral("FonteCargaTributaria"), s.FonteCargaTributaria);
}

// A party's two printed address lines ("EnderecoImpresso", "LocalidadeImpressa") from the address columns of its
// row, with only the parts the note gives.
void ColunasEnderecoImpresso(TabelaDANFSe& t);

// The captions of the federal taxes' box: retentions when the ISS is withheld, else a statement.
void ColunasRetencao(TabelaDANFSe& sv, bool retido);

// The provider's logo and the town hall's, each as its file name, its bytes and whether it is stretched.
void ColunasLogos(TabelaDANFSe& pa, const QString& logoPrestador, const QString& logoPrefeitura, bool expandeLogoMarca);

// The carrier's row.
template <class Transportadora>
void ColunasTransportadora(TabelaDANFSe& tr, const Transportadora& r)
{
    tr.Append();
    tr.Set(QStringLiteral("Cnpj"), r.xCpfCnpjTrans);
    tr.Set(QStringLiteral("InscicaoEstadual"), r.xInscEstTrans);
    tr.Set(QStringLiteral("RazaoSocial"), r.xNomeTrans);
    tr.Set(QStringLiteral("Placa"), r.xPlacaTrans);
    tr.Set(QStringLiteral("Endereco"), r.xEndTrans);
    tr.Set(QStringLiteral("CodigoMunicipio"), r.cMunTrans);
    tr.Set(QStringLiteral("NomeMunicipio"), r.xMunTrans);
    tr.Set(QStringLiteral("Sigla"), r.xUFTrans);
    tr.Set(QStringLiteral("BacenPais"), r.cPaisTrans);
    tr.Set(QStringLiteral("NomePais"), r.xPaisTrans);
    tr.Set(QStringLiteral("TipoFrete"), int(r.vTipoFreteTrans));
}

} // namespace kiv::fiscal
