/*
 * Builds the XML of one note, "nfse", from the data in FNFSe. GerarXml creates the document and
 * appends the groups in a fixed order; each group method returns a node for its caller to attach,
 * and people and addresses share the same helpers. Codes with a provider-specific form are
 * converted through FpAOwner. Exceeding the 99 lines or taxes allowed does not stop the generation
 * but leaves an alert in the list that GerarXml clears at its start.
 */
#include "fiscal/nfse/providers/ctaconsult/TNFSeCTAConsult.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

// The municipal city code of an IBGE code (0 when it is no number).
QString cidade(const QString& ibge) { return CodIBGEToCodCidade(ibge.trimmed().toInt()); }

} // namespace

QString TNFSeW_CTAConsult::ComQuebras(const QString& s)
{
    QString r = s;
    // The check is needed because replacing an empty text in a QString inserts the new one between
    // all characters. With ";" as the marker, "a;b" becomes a and b parted by the provider's
    // configured line break.
    const QString marca = Opcoes().QuebraLinha;
    if (!marca.isEmpty())
        r.replace(marca, FpAOwner.ConfigGeral().QuebradeLinha);
    return r;
}

bool TNFSeW_CTAConsult::GerarXml()
{
    Configuracao();
    // Without this, a second run on the same object would still show the alerts of the first.
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("nfse"));
    FDocument->setRoot(raiz);
    const TNFSe& n = FNFSe;
    raiz.appendChild(GerarPessoa("prestador", n.Prestador.IdentificacaoPrestador, n.Prestador.RazaoSocial, n.Prestador.Endereco,
                                 n.Prestador.Contato));
    raiz.appendChild(GerarTomador());
    // The intermediary is optional and counts as present only when it has a document number; a
    // name alone does not produce the group.
    if (!n.Intermediario.Identificacao.CpfCnpj.isEmpty())
        raiz.appendChild(GerarPessoa("intermediador", n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
                                     n.Intermediario.Endereco, n.Intermediario.Contato));
    raiz.appendChild(GerarAtividadeExecutada());
    XmlNode d = Grupo(QStringLiteral("deducoes"));
    Campo(d, T::tcStr, QStringLiteral("tipo"), 1, 1, 1, FpAOwner.TipoDeducaoToStr(n.Servico.Valores.TipoDeducao));
    raiz.appendChild(d);
    raiz.appendChild(GerarDetalhamentoNota());
    // The result is true even when alerts were raised, so a caller must look at the list of alerts
    // to learn of them.
    return true;
}

// The type by the number's length alone: fewer than 14 characters a person ("cpf"), else a company ("cnpj").
void TNFSeW_CTAConsult::GerarDocumento(XmlNode& pai, const QString& numero)
{
    // Counts characters, not digits, so the number must come without punctuation: a CPF has 11
    // digits, but its two dots and hyphen make it 14 long and it would be written as a company's.
    // An empty number is written as a person's.
    const bool empresa = numero.size() >= 14;
    Campo(pai, T::tcStr, QStringLiteral("tipoPessoa"), 1, 1, 1, QString(empresa ? QStringLiteral("2") : QStringLiteral("1")));
    if (empresa)
        Campo(pai, T::tcStr, QStringLiteral("cnpj"), 14, 14, 1, numero);
    else
        Campo(pai, T::tcStr, QStringLiteral("cpf"), 11, 11, 1, numero);
}

XmlNode TNFSeW_CTAConsult::GerarPessoa(const char* grupo, const TIdentificacao& id, const QString& razao, const TEndereco& e,
                                       const TContato& c)
{
    // Serves the provider and the intermediary, which differ only in the group's name. The
    // customer has its own method because its group starts with a flag and ends with a trade name.
    XmlNode r = Grupo(QString::fromLatin1(grupo));
    GerarDocumento(r, id.CpfCnpj);
    Campo(r, T::tcStr, QStringLiteral("inscricaoMunicipal"), 1, 16, 1, id.InscricaoMunicipal);
    Campo(r, T::tcStr, QStringLiteral("razaoSocial"), 1, 60, 1, razao);
    r.appendChild(GerarEndereco(e));
    Campo(r, T::tcStr, QStringLiteral("email"), 1, 100, 1, c.Email);
    Campo(r, T::tcStr, QStringLiteral("telefoneDdd"), 1, 2, 1, c.DDD);
    Campo(r, T::tcStr, QStringLiteral("telefoneNumero"), 1, 10, 1, c.Telefone);
    return r;
}

XmlNode TNFSeW_CTAConsult::GerarEndereco(const TEndereco& e)
{
    XmlNode r = Grupo(QStringLiteral("endereco"));
    // Street and number share one field: "Rua A" and "10" give "Rua A, 10", and the limit of 60
    // applies to the joined text.
    Campo(r, T::tcStr, QStringLiteral("logradouro"), 1, 60, 1, QString(e.Endereco + QStringLiteral(", ") + e.Numero));
    Campo(r, T::tcStr, QStringLiteral("complemento"), 1, 60, 1, e.Complemento);
    Campo(r, T::tcStr, QStringLiteral("bairro"), 1, 60, 1, e.Bairro);
    Campo(r, T::tcStr, QStringLiteral("cep"), 1, 8, 1, e.CEP);
    // The note holds the IBGE code; the layout's field of up to 5 characters takes the converted
    // city code instead.
    Campo(r, T::tcStr, QStringLiteral("codigoMunipio"), 1, 5, 1, cidade(e.CodigoMunicipio));
    Campo(r, T::tcStr, QStringLiteral("descricaoMunicipio"), 1, 60, 1, e.xMunicipio);
    Campo(r, T::tcStr, QStringLiteral("codigoEstado"), 2, 2, 1, e.UF);
    // The state's two letters serve as both code and description, here and in localPrestacao.
    Campo(r, T::tcStr, QStringLiteral("descricaoEstado"), 2, 2, 1, e.UF);
    return r;
}

XmlNode TNFSeW_CTAConsult::GerarTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    XmlNode r = Grupo(QStringLiteral("tomador"));
    // The document number alone decides whether the customer is identified. Without it the group
    // holds just the flag "2", and any name or address in the note is left out.
    const bool identificado = !t.IdentificacaoTomador.CpfCnpj.isEmpty();
    Campo(r, T::tcStr, QStringLiteral("tomadorIdentificado"), 1, 1, 1, QString(identificado ? QStringLiteral("1") : QStringLiteral("2")));
    if (!identificado)
        return r;
    GerarDocumento(r, t.IdentificacaoTomador.CpfCnpj);
    // This field and the contact fields pass 0 where GerarPessoa passes 1 for the same names.
    Campo(r, T::tcStr, QStringLiteral("inscricaoMunicipal"), 1, 16, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    Campo(r, T::tcStr, QStringLiteral("razaoSocial"), 1, 60, 1, t.RazaoSocial);
    r.appendChild(GerarEndereco(t.Endereco));
    Campo(r, T::tcStr, QStringLiteral("email"), 1, 100, 0, t.Contato.Email);
    Campo(r, T::tcStr, QStringLiteral("telefoneDdd"), 1, 2, 0, t.Contato.DDD);
    Campo(r, T::tcStr, QStringLiteral("telefoneNumero"), 1, 10, 0, t.Contato.Telefone);
    Campo(r, T::tcStr, QStringLiteral("apelido"), 1, 60, 0, t.NomeFantasia);
    return r;
}

XmlNode TNFSeW_CTAConsult::GerarAtividadeExecutada()
{
    const TDadosServico& s = FNFSe.Servico;
    XmlNode r = Grupo(QStringLiteral("atividadeExecutada"));
    Campo(r, T::tcStr, QStringLiteral("codigoServico"), 1, 5, 1, Digitos(s.ItemListaServico));
    // The same text is written again as descricaoNota, where the limit is 256 instead of 100.
    Campo(r, T::tcStr, QStringLiteral("descricaoServico"), 1, 100, 1, ComQuebras(s.Discriminacao));
    Campo(r, T::tcStr, QStringLiteral("codigoAtividade"), 1, 20, 1, s.CodigoCnae);
    Campo(r, T::tcStr, QStringLiteral("descricaoAtividade"), 1, 100, 1, s.Descricao);
    XmlNode l = Grupo(QStringLiteral("localPrestacao"));
    Campo(l, T::tcStr, QStringLiteral("codigoEstado"), 2, 2, 1, s.UFPrestacao);
    Campo(l, T::tcStr, QStringLiteral("descricaoEstado"), 2, 2, 1, s.UFPrestacao);
    Campo(l, T::tcStr, QStringLiteral("codigoMunipio"), 1, 5, 1, cidade(s.CodigoMunicipio));
    Campo(l, T::tcStr, QStringLiteral("descricaoMunicipio"), 1, 60, 1, s.MunicipioPrestacaoServico);
    r.appendChild(l);
    // Converted by the provider's own table, whereas tipoRecolhimento below is written just as the
    // note holds it.
    Campo(r, T::tcStr, QStringLiteral("tipoTributacao"), 1, 1, 1, FpAOwner.TributacaoToStr(s.Tributacao));
    Campo(r, T::tcStr, QStringLiteral("tipoRecolhimento"), 1, 1, 1, FNFSe.TipoRecolhimento);
    Campo(r, T::tcDe4, QStringLiteral("aliquota"), 1, 7, 1, qv(s.Valores.Aliquota));
    return r;
}

XmlNode TNFSeW_CTAConsult::GerarDetalhamentoNota()
{
    const TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    XmlNode r = Grupo(QStringLiteral("detalhamentoNota"));
    Campo(r, T::tcStr, QStringLiteral("descricaoNota"), 1, 256, 1, ComQuebras(s.Discriminacao));
    XmlNode itens = Grupo(QStringLiteral("itensServico"));
    int i = 0;
    for (const TItemServicoCollectionItem& it : s.ItemServico) {
        XmlNode e = Grupo(QStringLiteral("item"));
        // Incremented before use, so the lines are numbered from 1 and i ends as their count,
        // which the check after the loop relies on.
        e.setAttribute(QStringLiteral("nItem"), QString::number(++i));
        Campo(e, T::tcStr, QStringLiteral("tributavel"), 1, 5, 1, FpAOwner.SimNaoToStr(it.Tributavel));
        Campo(e, T::tcStr, QStringLiteral("descricao"), 1, 60, 1, it.Descricao);
        // The quantity is sent as a whole number: 2.4 goes out as 2, while the unit and total
        // values are taken from the note and not recomputed from it.
        Campo(e, T::tcInt, QStringLiteral("quantidade"), 1, 4, 1, qv(it.Quantidade.round(0)));
        Campo(e, T::tcDe2, QStringLiteral("valorUnitario"), 1, 15, 1, qv(it.ValorUnitario));
        Campo(e, T::tcDe2, QStringLiteral("valorTotal"), 1, 15, 1, qv(it.ValorTotal));
        itens.appendChild(e);
    }
    // Checked after the loop, so all lines are written, and a hundredth one only adds the alert.
    if (i > 99)
        AdicionarAlerta(QStringLiteral("#"), QStringLiteral("item"), QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 99"), {});
    r.appendChild(itens);
    XmlNode t = Grupo(QStringLiteral("totais"));
    // Pairs each field with the value it takes, in the order of output. The first total is the net
    // value, not the sum of services, and ValorDeducoes feeds two fields, the deductions and the
    // reduction of the tax base.
    const std::pair<const char*, const Decimal*> totais[] = {
        {"valotTotalNota", &v.ValorLiquidoNfse}, {"valorTotalServico", &v.ValorServicos}, {"valorTotalDeducao", &v.ValorDeducoes},
        {"valorTotalISS", &v.ValorIss}, {"valorReducaoBC", &v.ValorDeducoes}};
    for (const auto& [nome, valor] : totais)
        Campo(t, T::tcDe2, QString::fromLatin1(nome), 1, 15, 1, qv(*valor));
    r.appendChild(t);
    // The group appears only when there are taxes, unlike itensServico, which is appended even
    // with no lines.
    if (s.Imposto.Count() > 0) {
        XmlNode f = Grupo(QStringLiteral("impostosFederais"));
        int k = 0;
        for (const TImpostoCollectionItem& im : s.Imposto) {
            XmlNode e = Grupo(QStringLiteral("imposto"));
            // Numbered from 1 like the service lines, with a counter of its own and the same limit
            // of 99.
            e.setAttribute(QStringLiteral("nItem"), QString::number(++k));
            Campo(e, T::tcInt, QStringLiteral("codigoImposto"), 1, 4, 1, qv(im.Codigo));
            Campo(e, T::tcStr, QStringLiteral("descricaoImposto"), 1, 60, 1, im.Descricao);
            Campo(e, T::tcDe4, QStringLiteral("aliquota"), 1, 8, 1, qv(im.Aliquota));
            Campo(e, T::tcDe2, QStringLiteral("valorImposto"), 1, 15, 1, qv(im.Valor));
            f.appendChild(e);
        }
        if (k > 99)
            AdicionarAlerta(QStringLiteral("#"), QStringLiteral("imposto"), QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 99"), {});
        r.appendChild(f);
    }
    return r;
}

} // namespace kiv::fiscal::nfse
