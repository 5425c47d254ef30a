/*
 * Writes one note as a flat NOTA record of upper-case elements, followed by a nested SERVICOS
 * list. GerarXml prepares the generator and calls GerarNota, which reads the note behind NFSe and
 * calls GerarServicos before closing the record. Nearly all fields pass through Texto or Valor,
 * which hold the common length limits, and problems collect in the generator's alerts, from which
 * GerarXml takes its result.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_AssessorPublico.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;

// The layout sizes its texts 1-1, which no real text fits: they are written whole, bounded only by the
// generator's own limit.
constexpr int kSemLimite = 1000000;

using pnfsNFSeW::moeda;

} // namespace

// The element is declared with one required occurrence. A min of 0 is how a caller allows an empty
// text.
void TNFSeW_AssesorPublico::Texto(const char* tag, const QString& valor, int min)
{
    Gerador.wCampo(T::tcStr, "", tag, min, kSemLimite, 1, valor);
}

// The type decides the decimals, so callers choose between tcDe2 for money and rates and tcDe4 for
// quantities.
void TNFSeW_AssesorPublico::Valor(TZUDaTipoCampo tipo, const char* tag, const QVariant& valor)
{
    Gerador.wCampo(tipo, "", tag, 1, kSemLimite, 1, valor);
}

// Succeeds just when the alert list is empty after the record is written, so the list must be read
// last. The XML has been generated even when the result is false.
bool TNFSeW_AssesorPublico::GerarXml()
{
    Iniciar();
    Gerador.Prefixo = Prefixo4;
    DefTipos = ServicoEnviar;
    GerarNota();
    return Gerador.ListaDeAlertas.isEmpty();
}

void TNFSeW_AssesorPublico::GerarNota()
{
    const TNFSe& n = *NFSe;
    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;
    const TDadosTomador& t = n.Tomador;
    const QDateTime emissao = pnfsNFSeW::DataHoraDe(n.DataEmissao);
    Gerador.wGrupo(QStringLiteral("NOTA"));
    Texto("LOTE", n.NumeroLote);
    Texto("SEQUENCIA", n.IdentificacaoRps.Numero);
    // Formatted here as text with day and month in two digits; an invalid date gives an empty
    // text. The time goes to the generator as a date-time value.
    Texto("DATAEMISSAO", emissao.toString(QStringLiteral("dd/MM/yyyy")));
    Gerador.wCampo(T::tcHor, "", "HORAEMISSAO", 1, kSemLimite, 1, emissao);
    // Compares texts: "5105150" against the number 5105150 gives "D". A blank or padded
    // CodigoMunicipio never equals the number's text, so it counts as outside and brings in the
    // two extra elements.
    const bool dentro = s.CodigoMunicipio == QString::number(s.MunicipioIncidencia);
    Texto("LOCAL", dentro ? QStringLiteral("D") : QStringLiteral("F"));
    if (!dentro) {
        Texto("UFFORA", s.UFPrestacao);
        Texto("MUNICIPIOFORA", QString::number(s.MunicipioIncidencia));
    }
    Texto("SITUACAO", n.Situacao);
    Texto("RETIDO", v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("S") : QStringLiteral("N"));
    Texto("ATIVIDADE", s.ItemListaServico);
    Valor(T::tcDe2, "ALIQUOTAAPLICADA", v.Aliquota);
    Valor(T::tcDe2, "DEDUCAO", moeda(v.ValorDeducoes));
    Valor(T::tcDe2, "IMPOSTO", moeda(v.valorOutrasRetencoes));
    Valor(T::tcDe2, "RETENCAO", moeda(v.ValorIssRetido));
    Texto("OBSERVACAO", s.Discriminacao);
    Texto("CPFCNPJ", t.IdentificacaoTomador.CpfCnpj);
    // What a valid customer may lack is written empty rather than failing the record.
    Texto("RGIE", t.IdentificacaoTomador.InscricaoEstadual, 0);
    Texto("NOMERAZAO", t.RazaoSocial);
    // The legal name is repeated here, not a separate trade name.
    Texto("NOMEFANTASIA", t.RazaoSocial);
    Texto("MUNICIPIO", t.Endereco.CodigoMunicipio);
    Texto("BAIRRO", t.Endereco.Bairro);
    Texto("CEP", t.Endereco.CEP);
    Texto("PREFIXO", QStringLiteral("RUA"));
    Texto("LOGRADOURO", t.Endereco.Endereco);
    Texto("COMPLEMENTO", t.Endereco.Complemento, 0);
    Texto("NUMERO", t.Endereco.Numero);
    Texto("EMAIL", t.Contato.Email, 0);
    Texto("DENTROPAIS", QStringLiteral("S"));
    // The third member is a reference into the note's values, so nothing is copied and the note
    // must outlive the loop. The row order is the element order.
    const std::tuple<const char*, const char*, const Moeda&> retencoes[] = {
        {"PIS", "RETPIS", v.ValorPis}, {"COFINS", "RETCOFINS", v.ValorCofins}, {"INSS", "RETINSS", v.ValorInss},
        {"IR", "RETIR", v.ValorIr}, {"CSLL", "RETCSLL", v.ValorCsll}};
    // The amount is written even at zero, but the marker follows just for a positive one: a PIS of
    // 10.00 gives PIS and RETPIS "S", a PIS of zero gives PIS alone. No "N" is ever written.
    for (const auto& [tag, marca, valor] : retencoes) {
        Valor(T::tcDe2, tag, moeda(valor));
        if (valor > Moeda())
            Texto(marca, QStringLiteral("S"));
    }
    GerarServicos();
    Gerador.wGrupo(QStringLiteral("/NOTA"));
}

// Runs inside the open NOTA group. A note without items still gets an empty SERVICOS group.
void TNFSeW_AssesorPublico::GerarServicos()
{
    const TItemServicoCollection& itens = NFSe->Servico.ItemServico;
    Gerador.wGrupo(QStringLiteral("SERVICOS"));
    for (int i = 0; i < itens.Count(); ++i) {
        const TItemServicoCollectionItem& it = itens.Items(i);
        Gerador.wGrupo(QStringLiteral("SERVICO"));
        // Uses the item's Descricao; the Discriminacao of the service as a whole has already gone
        // into OBSERVACAO.
        Texto("DESCRICAO", it.Descricao);
        Valor(T::tcDe2, "VALORUNIT", moeda(it.ValorUnitario));
        Valor(T::tcDe4, "QUANTIDADE", moeda(it.Quantidade));
        Valor(T::tcDe2, "DESCONTO", moeda(it.DescontoIncondicionado));
        Gerador.wGrupo(QStringLiteral("/SERVICO"));
    }
    Gerador.wGrupo(QStringLiteral("/SERVICOS"));
}

} // namespace kiv::fiscal::nfselegado
