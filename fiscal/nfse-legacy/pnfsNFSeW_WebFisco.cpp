/*
 * Fills one EnvNfe record whose slots are written whether or not the model has a value for them.
 * GerarXml prepares the writer and calls GerarEnvNfe, which opens the group, lets GerarLogin put
 * the access fields first and then goes through the slots in order. Values pass through Campo,
 * with Vazio and Zero as shortcuts for unfilled slots. Problems are gathered as alerts while
 * writing goes on, and they decide the result at the end.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_WebFisco.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;

// Attribute text that Campo adds to an element unless the caller passes comTipo as false.
const QString kTipo = QStringLiteral("xsi:type=\"xsd:string\"");

using pnfsNFSeW::moeda;

// Accepts a whole number that fits in 64 bits, with blanks around it allowed: "012345" passes,
// "12a4" does not. An empty text fails too, which is why GerarLogin tests for emptiness first.
bool numerico(const QString& s)
{
    bool ok = false;
    s.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// The occurrence is fixed at 1, so what varies for an empty value is min: a caller that accepts
// one passes 0, as Vazio does.
void TNFSeW_WebFisco::Campo(TZUDaTipoCampo tipo, const QString& tag, int max, const QVariant& valor, bool comTipo,
                            int min)
{
    Gerador.wCampo(tipo, QString(), tag, min, max, 1, valor, QString(), true, comTipo ? kTipo : QString());
}

// The layout's fixed slots the model never fills: always written, empty or zero, without failing the document.
void TNFSeW_WebFisco::Vazio(const QString& tag, int max) { Campo(T::tcStr, tag, max, QString(), true, 0); }
// Keeps the default minimum of 1, since a zero amount still has a text to write.
void TNFSeW_WebFisco::Zero(const QString& tag, int max) { Campo(T::tcDe2, tag, max, moeda(Moeda())); }

bool TNFSeW_WebFisco::GerarXml()
{
    Iniciar();
    Gerador.Prefixo = Prefixo4;
    DefTipos = ServicoEnviar;
    GerarEnvNfe();
    // An alert raised anywhere during the writing, such as for a password or a missing item, makes
    // this false even though the record was written to its end.
    return Gerador.ListaDeAlertas.isEmpty();
}

// In homologation the user and CNPJ come from ContaTeste, in the variant for issuers in or outside
// the Simples Nacional; otherwise they come from the issuer.
void TNFSeW_WebFisco::GerarLogin()
{
    const TNFSe& n = *NFSe;
    const bool simples = n.OptanteSimplesNacional == TnfseSimNao::snSim;
    const bool teste = Ambiente == TZUDaTipoAmbiente::taHomologacao;
    // Read only for the numeric check below; its value is not passed to any field.
    const QString senha = teste ? ContaTeste.Senha : n.Prestador.Senha;
    // A password that is no whole number would go as 0 and be refused by the town: refused here, named.
    if (!senha.isEmpty() && !numerico(senha))
        Gerador.wAlerta(QString(), QStringLiteral("pass"), QStringLiteral("Senha"),
                        QStringLiteral("Conteúdo inválido: a senha deste provedor é numérica"));
    if (teste) {
        Campo(T::tcInt, QStringLiteral("usuario"), 6, simples ? ContaTeste.UsuarioSimples : ContaTeste.UsuarioNaoSimples);
    } else {
        Campo(T::tcInt, QStringLiteral("usuario"), 6, n.Prestador.Usuario);
    }
    // Access data never enter the document: the sending layer fills these at call time.
    Campo(T::tcStr, QStringLiteral("pass"), 6, QString(), true, 0);
    if (teste)
        Campo(T::tcStr, QStringLiteral("prf"), 18, QStringLiteral("00.000.000/0000-00"));
    else
        Campo(T::tcStr, QStringLiteral("prf"), 18, QString(), true, 0);
    // The limit of 18 is the length of a CNPJ with its punctuation, and the value goes in as held,
    // without being reduced to digits.
    Campo(T::tcStr, QStringLiteral("usr"), 18,
          teste ? (simples ? ContaTeste.CnpjSimples : ContaTeste.CnpjNaoSimples) : n.Prestador.Cnpj);
}

void TNFSeW_WebFisco::GerarEnvNfe()
{
    const TNFSe& n = *NFSe;
    const TDadosTomador& t = n.Tomador;
    const TValores& v = n.Servico.Valores;
    const bool temItem = n.Servico.ItemServico.Count() > 0;
    const TItemServicoCollectionItem semItem;
    // item refers to the first service item or to the blank semItem, so later lines can read it
    // without testing again. Further items in the collection are not written. semItem must stay
    // declared in this scope, as the reference may point to it.
    const TItemServicoCollectionItem& item = temItem ? n.Servico.ItemServico.Items(0) : semItem;
    const bool simples = n.OptanteSimplesNacional == TnfseSimNao::snSim;

    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    Gerador.wGrupo(QStringLiteral("EnvNfe"));
    GerarLogin();
    Campo(T::tcStr, QStringLiteral("ctr"), 8, n.IdentificacaoRps.Numero);
    Campo(T::tcStr, QStringLiteral("cnpj"), 18, t.IdentificacaoTomador.CpfCnpj);
    Campo(T::tcStr, QStringLiteral("cnpjn"), 60, t.RazaoSocial);
    // What a valid customer may lack: written empty rather than failing the document.
    Campo(T::tcStr, QStringLiteral("ie"), 20, t.IdentificacaoTomador.InscricaoEstadual, true, 0);
    Campo(T::tcStr, QStringLiteral("im"), 15, t.IdentificacaoTomador.InscricaoMunicipal, true, 0);
    Campo(T::tcStr, QStringLiteral("lgr"), 60, t.Endereco.Endereco);
    Campo(T::tcStr, QStringLiteral("num"), 6, t.Endereco.Numero);
    Campo(T::tcStr, QStringLiteral("cpl"), 20, t.Endereco.Complemento, true, 0);
    Campo(T::tcStr, QStringLiteral("bai"), 40, t.Endereco.Bairro);
    Campo(T::tcStr, QStringLiteral("cid"), 40, t.Endereco.xMunicipio);
    Campo(T::tcStr, QStringLiteral("est"), 2, t.Endereco.UF);
    Campo(T::tcStr, QStringLiteral("cep"), 8, t.Endereco.CEP);
    Campo(T::tcStr, QStringLiteral("fon"), 12, t.Contato.Telefone, true, 0);
    Campo(T::tcStr, QStringLiteral("mail"), 50, t.Contato.Email, true, 0);
    Campo(T::tcDatVcto, QStringLiteral("dat"), 10, pnfsNFSeW::DataHoraDe(n.DataEmissao));
    // Writes f1n, f1d, f1v and so on up to f6v, keeping each group of three together.
    for (int f = 1; f <= 6; ++f) {
        Vazio(QStringLiteral("f%1n").arg(f), 15);
        Vazio(QStringLiteral("f%1d").arg(f), 10);
        Zero(QStringLiteral("f%1v").arg(f), 12);
    }
    // Of the numbered item, rate and value slots only number 1 is filled; 2 and 3 follow here, 4
    // to 8 further down.
    Campo(T::tcStr, QStringLiteral("item1"), 5, n.Servico.ItemListaServico);
    Vazio(QStringLiteral("item2"), 5);
    Vazio(QStringLiteral("item3"), 5);
    Campo(T::tcDe2, QStringLiteral("aliq1"), 5, v.Aliquota);
    Zero(QStringLiteral("aliq2"), 5);
    Zero(QStringLiteral("aliq3"), 5);
    // A document without a service item has no first value: named, never an error out of the writer.
    if (!temItem)
        Gerador.wAlerta(QString(), QStringLiteral("val1"), QStringLiteral("Item de serviço"),
                        QStringLiteral("Nenhum valor informado"));
    // Without an item this still writes the slot, from the blank item, after the alert has been
    // recorded.
    Campo(T::tcDe2, QStringLiteral("val1"), 12, moeda(item.ValorUnitario));
    Zero(QStringLiteral("val2"), 12);
    Zero(QStringLiteral("val3"), 12);
    // The issuer's code is a text and the place of incidence a number, so the number is turned
    // into text to compare them. Equal codes give "0000"; otherwise the service's own municipality
    // goes in, without the type attribute.
    if (n.PrestadorServico.Endereco.CodigoMunicipio == QString::number(n.Servico.MunicipioIncidencia))
        Campo(T::tcStr, QStringLiteral("loc"), 4, QStringLiteral("0000"));
    else
        Campo(T::tcStr, QStringLiteral("loc"), 4, n.Servico.CodigoMunicipio, false);
    // The two answers differ in form as well: "SIM" goes without the type attribute, "NAO" with
    // it.
    if (v.IssRetido == TnfseSituacaoTributaria::stRetencao)
        Campo(T::tcStr, QStringLiteral("ret"), 3, QStringLiteral("SIM"), false);
    else
        Campo(T::tcStr, QStringLiteral("ret"), 3, QStringLiteral("NAO"));
    Campo(T::tcStr, QStringLiteral("txt"), 720, item.Descricao);
    // val and valtrib both take the value of the services; the list order is the slot order.
    for (const auto& [tag, valor] : std::initializer_list<std::pair<const char*, const Moeda*>>{
             {"val", &v.ValorServicos}, {"valtrib", &v.ValorServicos}, {"iss", &v.ValorIss},
             {"issret", &v.ValorIssRetido}, {"desci", &v.DescontoIncondicionado}, {"desco", &v.DescontoCondicionado}})
        Campo(T::tcDe2, QLatin1String(tag), 12, moeda(*valor));
    for (const char* tag : {"binss", "birrf", "bcsll", "bpis", "bcofins"})
        Zero(QLatin1String(tag), 12);
    for (const char* tag : {"ainss", "airrf", "acsll", "apis", "acofins"})
        Zero(QLatin1String(tag), 6);
    Campo(T::tcDe2, QStringLiteral("inss"), 12, moeda(v.ValorInss));
    Zero(QStringLiteral("irrf"), 12);
    Zero(QStringLiteral("csll"), 12);
    Campo(T::tcDe2, QStringLiteral("pis"), 12, moeda(v.ValorPis));
    Campo(T::tcDe2, QStringLiteral("cofins"), 12, moeda(v.ValorCofins));
    // One loop for each name, not one loop for all: item4 to item8 come first, then the rates,
    // then the values. Merging the loops would interleave the slots.
    for (int i = 4; i <= 8; ++i)
        Vazio(QStringLiteral("item%1").arg(i), 5);
    for (int i = 4; i <= 8; ++i)
        Zero(QStringLiteral("aliq%1").arg(i), 5);
    for (int i = 4; i <= 8; ++i)
        Zero(QStringLiteral("val%1").arg(i), 12);
    Campo(T::tcStr, QStringLiteral("iteser1"), 5, n.Servico.ItemListaServico);
    for (int i = 2; i <= 8; ++i)
        Vazio(QStringLiteral("iteser%1").arg(i), 5);
    Campo(T::tcDe2, QStringLiteral("alqser1"), 5, v.Aliquota);
    for (int i = 2; i <= 8; ++i)
        Zero(QStringLiteral("alqser%1").arg(i), 5);
    // This second series takes the value of all services, whereas val1 above takes the unit value
    // of the first item.
    Campo(T::tcDe2, QStringLiteral("valser1"), 12, moeda(v.ValorServicos));
    for (int i = 2; i <= 8; ++i)
        Zero(QStringLiteral("valser%1").arg(i), 12);
    Vazio(QStringLiteral("paisest"), 60);
    // Gross revenue is sent only for an issuer in the Simples Nacional; any other gets zero.
    Campo(T::tcDe2, QStringLiteral("sssrecbr"), 12, moeda(simples ? n.Prestador.ValorReceitaBruta : Moeda()));
    Vazio(QStringLiteral("ssanexo"), 15);
    // Outside the Simples Nacional a single blank stands in for the date, and the minimum drops to
    // 0 with it.
    Campo(T::tcStr, QStringLiteral("ssdtini"), 10,
          simples ? pnfsNFSeW::DataHoraDe(n.Prestador.DataInicioAtividade).toString(QStringLiteral("dd/MM/yyyy"))
                  : QStringLiteral(" "),
          true, simples ? 1 : 0);
    Vazio(QStringLiteral("percded"), 6);
    // Here the number is the outer loop, so the order is itemsac1, itemsaq1, itemsav1, itemsac2
    // and so on: fifteen slots.
    for (int i = 1; i <= 5; ++i)
        for (const char* nome : {"itemsac", "itemsaq", "itemsav"})
            Vazio(QLatin1String(nome) + QString::number(i), 60);
    Gerador.wGrupo(QStringLiteral("/EnvNfe"));
}

} // namespace kiv::fiscal::nfselegado
