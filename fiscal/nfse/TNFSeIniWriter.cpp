/*
 * Renders an NFS-e record as INI text. GerarArquivoIni runs the section methods in a fixed order;
 * they open a section and hand its keys to Escrever, which gathers them in FSecoes until they are
 * joined into one string. Sections and keys come out in the order of their first write, so the
 * order of calls is the layout of the file. Records go through field tables in EscreverCampos,
 * lists through numbered sections in EscreverLista. Documentar adds notes under reserved keys that
 * end as comment lines; GerarSecaoOpcional brings out optional sections that have no data.
 */
#include "fiscal/nfse/TNFSeIniWriter.h"

#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

namespace kiv::fiscal::nfse {

namespace {

QString num(int v) { return QString::number(v); }
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// A date of zero is written as the day the stored dates count from; the readers take it back as none.
QString data(const QDateTime& d)
{
    return d.isValid() && !d.isNull() ? ini::TextoData(d) : QStringLiteral("30/12/1899");
}

// A missing date gets the bare day without a time, unlike a real one, which goes through
// TextoDataHora.
QString dataHora(const QDateTime& d)
{
    return d.isValid() && !d.isNull() ? ini::TextoDataHora(d) : QStringLiteral("30/12/1899");
}

// A date counts as given from 31/12/1899 on. The day 30/12/1899, which data() writes for an empty
// date, counts as none, the same as a null value.
bool temData(const QDateTime& d) { return d.isValid() && !d.isNull() && d.date() > QDate(1899, 12, 30); }

// Pads with zeros and then cuts to the width: indice(7, 3) is "007", while indice(1000, 3) is
// "100". An index must therefore fit its width for the section names to stay distinct.
QString indice(int i, int largura) { return QStringLiteral("%1").arg(i, largura, 10, QLatin1Char('0')).left(largura); }

} // namespace

TNFSeIniWriter::TNFSeIniWriter(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : TNFSeWClass(ANFSe, AProvider) {}

// ---- the text ----

void TNFSeIniWriter::Escrever(const QString& chave, const QString& valor)
{
    // Looks up the current section, LSecao, by name with letter case ignored, and creates it at
    // its first key. Opening a name again therefore continues the same section, and a section that
    // gets no key is not added here.
    Secao* s = nullptr;
    for (Secao& x : FSecoes)
        if (x.nome.compare(LSecao, Qt::CaseInsensitive) == 0) {
            s = &x;
            break;
        }
    if (!s) {
        FSecoes.append(Secao{LSecao, {}});
        s = &FSecoes.last();
    }
    // A key written twice keeps its first position and takes the later value, so a section holds
    // no duplicate keys.
    for (auto& [k, v] : s->valores)
        if (k.compare(chave, Qt::CaseInsensitive) == 0) {
            v = valor;
            return;
        }
    s->valores.append({chave, valor});
}

void TNFSeIniWriter::DocF(int n, const QString& texto)
{
    // The number keeps several notes of one section apart, since Escrever holds one value per key.
    // GerarArquivoIni turns the numbers 1 to 10 into comments, so n has to stay in that range.
    if (Documentar)
        Escrever(QStringLiteral("ZUDaDocF%1").arg(n), texto);
}

// Decides whether an optional section gets its fields: when gatilho says the record has data for
// it, or when GerarSecaoOpcional forces it. The note is written before the decision, so with
// Documentar on a skipped section still shows up with its comment.
bool TNFSeIniWriter::Opcional(const QString& frase, bool gatilho)
{
    if (Documentar)
        Escrever("ZUDaDocO", QStringLiteral("Seção Opcional que contem dados ") + frase);
    return gatilho || GerarSecaoOpcional;
}

void TNFSeIniWriter::DocIndice(int largura)
{
    if (!Documentar)
        return;
    // Width 3 gives "O Indice varia de 001 até 999, deve ser informado com 3 digito(s)."; width 4
    // ends at 1000 and not at 9999.
    const int ultimo = largura == 4 ? 1000 : largura == 3 ? 999 : largura == 2 ? 99 : 9;
    Escrever("ZUDaDocI", QStringLiteral("O Indice varia de %1 até %2, deve ser informado com %3 digito(s).")
                             .arg(indice(1, largura), indice(ultimo, largura), num(largura)));
}

// A value is one line. The texts that carry the provider's line-break marker get it; in any other text a
// line break would start a line of its own (a key or a section of the file), so it becomes a blank.
QString TNFSeIniWriter::Texto(const QString& valor) const
{
    QString s = valor;
    // The pair goes first so that one CRLF becomes one blank; replacing \r and \n separately would
    // leave two.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString TNFSeIniWriter::ComQuebra(const QString& valor) const
{
    QString s = valor;
    // Must run before Texto, which would turn the CRLF into a blank. A lone \r or \n gets no
    // marker and ends as a blank, and so does a line break inside the configured marker itself.
    s.replace(QLatin1String("\r\n"), FpAOwner.ConfigGeral().QuebradeLinha);
    return Texto(s);
}

// Writes each item of a list into a section of its own, numbered from 1. The item callback fills
// the open section, Fim ends it, and depois then runs with the zero-based index, free to open
// other sections.
template <class Lista, class Item, class Depois>
void TNFSeIniWriter::EscreverLista(const QString& nome, int largura, const Lista& lista, const QString& nota, Item&& item,
                                   Depois&& depois)
{
    // The first section is opened ahead of the loop so that the notes land above the values of
    // item 1. With Documentar on, an empty list still leaves this section with its notes.
    Abrir(nome + indice(1, largura));
    if (Documentar && !nota.isEmpty())
        Escrever("ZUDaDocO", nota);
    DocIndice(largura);
    for (int i = 0; i < lista.Count(); ++i) {
        Abrir(nome + indice(i + 1, largura));
        item(lista[i]);
        Fim();
        depois(lista[i], i);
    }
}

// Writes a record through a table whose rows pair a key with a way to reach a field. The order of
// the rows is the order of the keys in the section, unless a key was already written there before.
template <class R>
void TNFSeIniWriter::EscreverCampos(const R& r, std::span<const ini::CampoIni<R>> campos)
{
    // The rows reach their fields for the reader too, so through a reference that is only read here.
    R& registro = const_cast<R&>(r);
    // Picks the text form from the C++ type of the field. The last branch takes the remaining
    // types for yes/no values, so a field of some other type compiles only if SimNaoToStr accepts
    // it.
    const auto texto = [&](const auto& v) {
        using T = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>)
            return Texto(v);
        else if constexpr (std::is_same_v<T, Decimal>)
            return ini::TextoDecimal(v);
        else if constexpr (std::is_same_v<T, int>)
            return num(v);
        else if constexpr (std::is_same_v<T, bool>)
            return flag(v);
        else
            return FpAOwner.SimNaoToStr(v);
    };
    for (const ini::CampoIni<R>& c : campos)
        std::visit(
            [&](const auto& m) {
                using M = std::remove_cvref_t<decltype(m)>;
                // The row kind is tested first because the field type alone is not enough: Dia and
                // DiaEHora both reach a date but differ in whether the time is written, and
                // ComQuebras is a text whose line breaks become the provider's marker. Codigo rows
                // produce their own text from the whole record and the provider. Rows that are
                // neither a wrapper nor a member pointer reach their field through ref().
                if constexpr (std::is_same_v<M, ini::Codigo<R>>)
                    Escrever(c.chave, m.texto(r, FpAOwner));
                else if constexpr (std::is_same_v<M, ini::Dia<R>>)
                    Escrever(c.chave, data(m.ref(registro)));
                else if constexpr (std::is_same_v<M, ini::DiaEHora<R>>)
                    Escrever(c.chave, dataHora(m.ref(registro)));
                else if constexpr (std::is_same_v<M, ini::ComQuebras<R>>)
                    Escrever(c.chave, ComQuebra(m.ref(registro)));
                else if constexpr (std::is_member_object_pointer_v<M>)
                    Escrever(c.chave, texto(r.*m));
                else
                    Escrever(c.chave, texto(m.ref(registro)));
            },
            c.campo);
}

QString TNFSeIniWriter::GerarArquivoIni()
{
    // Drops what a run that ended in an exception may have left behind; its sections would
    // otherwise mix with the new ones.
    FSecoes.clear();
    const bool rps = FNFSe.tpXML == TtpXML::txmlRPS;
    GerarIniIdentificacaoNFSe();
    // These three sections and OrgaoGerador belong to an issued note and are left out for an RPS.
    if (!rps) {
        GerarIniEmitente();
        GerarIniValoresNFSe();
        GerarIniNFSeCancelamento();
    }
    GerarIniIdentificacaoRps();
    GerarIniNFSeSubstituicao();
    GerarIniRpsSubstituido();
    GerarIniPrestador();
    GerarIniTomador();
    GerarIniIntermediario();
    // Items win over the service data: with one item or more the Itens sections come from the
    // list, otherwise the service data is written as a single Itens001.
    if (FNFSe.Servico.ItemServico.Count() > 0)
        GerarIniItens();
    else
        GerarIniServico();
    if (!rps)
        GerarIniOrgaoGerador();
    GerarIniDocumentosDeducao();
    GerarIniTribMun();
    GerarIniTribFederal();
    GerarIniTotTrib();
    GerarIniDeducoes();
    GerarIniLocacaoSubLocacao();
    GerarIniRodoviaria();
    GerarIniComercioExterior();
    GerarIniConstrucaoCivil();
    GerarIniEvento();
    GerarIniInformacoesComplementares();
    GerarIniItemPedido();
    if (TemIBSCBS()) {
        GerarIniIBSCBSDPS();
        GerarIniIBSCBSNFSe();
    }
    GerarIniQuartos();
    GerarIniDespesas();
    GerarIniGenericos();
    GerarIniImpostos();
    GerarIniEmail();
    GerarIniTransportadora();
    GerarIniCondicaoPagamento();
    GerarIniParcelas();

    // Each section becomes its [name] line, its key=value lines and one empty line; the
    // replacements below work on that shape.
    QStringList linhas;
    for (const Secao& s : FSecoes) {
        linhas << QLatin1Char('[') + s.nome + QLatin1Char(']');
        for (const auto& [k, v] : s.valores)
            linhas << k + QLatin1Char('=') + v;
        linhas << QString();
    }
    QString texto = linhas.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    // The blank line after each section goes; the end marker then leaves one after each section with data.
    texto.replace(QLatin1String("\r\n\r\n"), QLatin1String("\r\n"));
    // The reserved note keys become INI comment lines: "ZUDaDocO=Seção Opcional ..." comes out as
    // "; Seção Opcional ...".
    texto.replace(QLatin1String("ZUDaDocO="), QLatin1String("; "));
    texto.replace(QLatin1String("ZUDaDocI="), QLatin1String("; "));
    // The = is part of the match, so ZUDaDocF1= does not hit ZUDaDocF10=.
    for (int n = 10; n >= 1; --n)
        texto.replace(QStringLiteral("ZUDaDocF%1=").arg(n), QLatin1String("; "));
    // The marker's text goes but its line break stays: "k=1", the marker and "[B]" on three lines
    // end as "k=1", an empty line and "[B]".
    texto.remove(QLatin1String("ZUDaPularLinha=PL"));
    FSecoes.clear();
    return texto;
}

// ---- identification, parties, cancellation ----

void TNFSeIniWriter::GerarIniIdentificacaoNFSe()
{
    const TNFSe& n = FNFSe;
    Abrir(QStringLiteral("IdentificacaoNFSe"));
    DocF(1, QStringLiteral("RPS ou DPS = Recibo ou Declaração; NFSE = Nota Fiscal"));
    // An RPS gets TipoXML alone, besides the note; the number, status and verification data below
    // are for an issued document.
    if (n.tpXML == TtpXML::txmlRPS) {
        Escrever("TipoXML", QStringLiteral("RPS"));
        Fim();
        return;
    }
    const TinfNFSe& i = n.infNFSe;
    Escrever("TipoXML", QStringLiteral("NFSE"));
    Escrever("Numero", Texto(n.Numero));
    Escrever("NumeroLote", Texto(n.NumeroLote));
    Escrever("StatusNFSe", StatusNFSeToStr(n.SituacaoNfse));
    // Left out when empty, unlike Numero and NumeroLote, which are written even without a value.
    // The substitution numbers and the signature below follow the same rule.
    if (!n.CodigoVerificacao.isEmpty())
        Escrever("CodigoVerificacao", Texto(n.CodigoVerificacao));
    EscreverCampos<TinfNFSe>(i, ini::kInfNFSe);
    if (!n.NfseSubstituida.isEmpty())
        Escrever("NfseSubstituida", Texto(n.NfseSubstituida));
    if (!n.NfseSubstituidora.isEmpty())
        Escrever("NfseSubstituidora", Texto(n.NfseSubstituidora));
    EscreverCampos<TNFSeGrupos>(n, ini::kNFSeDados);
    if (!n.Assinatura.trimmed().isEmpty())
        Escrever("Assinatura", Texto(n.Assinatura));
    Escrever("Transacao", FpAOwner.SimNaoToStr(n.Transacao));
    Fim();
}

void TNFSeIniWriter::GerarIniEmitente()
{
    const TDadosPessoa& e = FNFSe.infNFSe.emit;
    Abrir(QStringLiteral("Emitente"));
    EscreverCampos<TDadosPessoa>(e, ini::kEmitente);
    Fim();
}

void TNFSeIniWriter::GerarIniValoresNFSe()
{
    // Two records of the same type go into one section: the note's own ValoresNfse and the values
    // inside infNFSe. A key present in both tables would end with the infNFSe value, since
    // Escrever replaces the earlier one.
    const TValoresNfse& v = FNFSe.ValoresNfse;
    const TValoresNfse& i = FNFSe.infNFSe.valores;
    Abrir(QStringLiteral("ValoresNFSe"));
    EscreverCampos<TValoresNfse>(v, ini::kValoresNFSe);
    EscreverCampos<TValoresNfse>(i, ini::kValoresInfNFSe);
    // The same text as OutrasInformacoes, so its line breaks travel the same way.
    Escrever("xOutInf", ComQuebra(FNFSe.OutrasInformacoes));
    Fim();
}

void TNFSeIniWriter::GerarIniNFSeCancelamento()
{
    const TNFSe& n = FNFSe;
    Abrir(QStringLiteral("NFSeCancelamento"));
    // Either a cancellation date or a reason is enough to bring the section out; a reason made of
    // blanks counts as none.
    if (!Opcional(QStringLiteral("da NFSe Cancelamento."),
                  temData(n.NfseCancelamento.DataHora) || !n.MotivoCancelamento.trimmed().isEmpty()))
        return;
    EscreverCampos<TNFSeGrupos>(n, ini::kCancelamento);
    Fim();
}

void TNFSeIniWriter::GerarIniIdentificacaoRps()
{
    const TNFSe& n = FNFSe;
    // Read once so that the three fallbacks below agree. A note without due date, payment date or
    // receipt time is written with the current moment, so reading the file back gives that moment
    // and not an empty date.
    const QDateTime agora = Agora();
    Abrir(QStringLiteral("IdentificacaoRps"));
    EscreverCampos<TNFSeGrupos>(n, ini::kRps);
    Escrever("Vencimento", data(temData(n.Vencimento) ? n.Vencimento : agora));
    Escrever("DataPagamento", data(temData(n.DataPagamento) ? n.DataPagamento : agora));
    Escrever("dhRecebimento", dataHora(temData(n.dhRecebimento) ? n.dhRecebimento : agora));
    EscreverCampos<TNFSeGrupos>(n, ini::kRpsTributacao);
    Fim();
}

void TNFSeIniWriter::GerarIniNFSeSubstituicao()
{
    const TSubstituicao& s = FNFSe.subst;
    Abrir(QStringLiteral("NFSeSubstituicao"));
    if (!Opcional(QStringLiteral("da NFSe Substituição."), !s.chSubstda.trimmed().isEmpty()))
        return;
    Escrever("chSubstda", Texto(s.chSubstda));
    Escrever("cMotivo", cMotivoToStr(s.cMotivo));
    Escrever("xMotivo", Texto(s.xMotivo));
    Fim();
}

void TNFSeIniWriter::GerarIniRpsSubstituido()
{
    const TIdentificacaoRps& r = FNFSe.RpsSubstituido;
    Abrir(QStringLiteral("RpsSubstituido"));
    // The number alone decides; a series without a number does not bring the section out.
    if (!Opcional(QStringLiteral("do RPS/DPS Substituido."), !r.Numero.isEmpty()))
        return;
    Escrever("Numero", Texto(r.Numero));
    Escrever("Serie", Texto(r.Serie));
    Escrever("Tipo", FpAOwner.TipoRPSToStr(r.Tipo));
    Fim();
}

namespace {
const char* const kDocTipoPessoa = "1=PF Nao Identificada; 2=PF; 3=PJ do Municipio; 4=PJ fora Municipio; 5=PJ fora Pais";
}

void TNFSeIniWriter::GerarIniPrestador()
{
    // The section mixes two sources: identity, address and contact come from Prestador, while the
    // regime fields, DataOptanteSimplesNacional and IncentivadorCultural belong to the note
    // itself.
    const TNFSe& n = FNFSe;
    const TDadosPrestador& p = n.Prestador;
    const TIdentificacao& id = p.IdentificacaoPrestador;
    Abrir(QStringLiteral("Prestador"));
    DocF(1, QString::fromUtf8(kDocTipoPessoa));
    Escrever("TipoPessoa", FpAOwner.TipoPessoaToStr(id.Tipo));
    EscreverCampos<TIdentificacao>(id, ini::kIdentificacao);
    EscreverCampos<TDadosPrestador>(p, ini::kPrestadorNome);
    EscreverCampos<TEndereco>(p.Endereco, ini::kEndereco);
    EscreverCampos<TDadosPrestador>(p, ini::kPrestadorContato);
    DocF(2, QStringLiteral("1=Nao Optante; 2=OptanteMEI; 3 =Optante MEEPP"));
    EscreverCampos<TNFSeGrupos>(n, ini::kPrestadorRegime);
    // Skipped when absent, because dataHora would otherwise put 30/12/1899 in the file.
    if (temData(n.DataOptanteSimplesNacional))
        Escrever("DataOptanteSimplesNacional", dataHora(n.DataOptanteSimplesNacional));
    Escrever("crc", Texto(p.crc));
    Escrever("crc_estado", Texto(p.crc_estado));
    Escrever("IncentivadorCultural", FpAOwner.SimNaoToStr(n.IncentivadorCultural));
    if (!p.Anexo.isEmpty())
        Escrever("Anexo", Texto(p.Anexo));
    // A revenue of zero is taken as not informed and gets no key.
    if (p.ValorReceitaBruta > Decimal())
        Escrever("ValorReceitaBruta", ini::TextoDecimal(p.ValorReceitaBruta));
    if (temData(p.DataInicioAtividade))
        Escrever("DataInicioAtividade", data(p.DataInicioAtividade));
    Fim();
}

void TNFSeIniWriter::GerarIniTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    const TIdentificacao& id = t.IdentificacaoTomador;
    Abrir(QStringLiteral("Tomador"));
    // CpfCnpj alone decides: a customer with a name but no document number is written only under
    // GerarSecaoOpcional.
    if (!Opcional(QStringLiteral("do Tomador."), !id.CpfCnpj.isEmpty()))
        return;
    DocF(1, QString::fromUtf8(kDocTipoPessoa));
    Escrever("TipoPessoa", FpAOwner.TipoPessoaToStr(id.Tipo));
    EscreverCampos<TIdentificacao>(id, ini::kIdentificacao);
    EscreverCampos<TDadosTomador>(t, ini::kTomadorNome);
    EscreverCampos<TEndereco>(t.Endereco, ini::kEndereco);
    EscreverCampos<TDadosTomador>(t, ini::kTomadorContato);
    Fim();
}

void TNFSeIniWriter::GerarIniIntermediario()
{
    const TDadosIntermediario& i = FNFSe.Intermediario;
    Abrir(QStringLiteral("Intermediario"));
    if (!Opcional(QStringLiteral("do Intermediário."), !i.Identificacao.CpfCnpj.isEmpty()))
        return;
    EscreverCampos<TIdentificacao>(i.Identificacao, ini::kIdentificacaoSemIE);
    Escrever("RazaoSocial", Texto(i.RazaoSocial));
    EscreverCampos<TEndereco>(i.Endereco, ini::kEndereco);
    EscreverCampos<TDadosIntermediario>(i, ini::kIntermediarioContato);
    Fim();
}

// ---- the service ----

void TNFSeIniWriter::GerarIniItens()
{
    const TDadosServico& s = FNFSe.Servico;
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = s.ItemServico[i];
        // Item 1 becomes Itens001 and its address EnderecoServico001, so the two are matched by
        // number. The address follows its item at once, which makes the two kinds of section
        // alternate in the file.
        Abrir(QStringLiteral("Itens") + indice(i + 1, 3));
        if (i == 0)
            DocIndice(3);
        Escrever("Descricao", ComQuebra(it.Descricao));
        // The item is split over several tables so that the keys whose value is chosen by code can
        // stand between them in file order.
        EscreverCampos<ini::ItemIni>(it, ini::kItemDescricao);
        // idCnae wins, and CodigoCnae is the fallback.
        Escrever("CodigoCnae", Texto(it.idCnae.isEmpty() ? it.CodigoCnae : it.idCnae));
        EscreverCampos<ini::ItemIni>(it, ini::kItemValores);
        EscreverCampos<ini::ItemIni>(it, ini::kItemTotal);
        // Here the service wins over the item: a CodigoNBS set at service level is repeated on
        // each item, whatever the item itself holds.
        Escrever("CodigoNBS", Texto(s.CodigoNBS.isEmpty() ? it.CodigoNBS : s.CodigoNBS));
        EscreverCampos<ini::ItemIni>(it, ini::kItemTributacao);
        Escrever("ValorCargaTributaria", ini::TextoDecimal(it.ValorCargaTributaria));
        Escrever("PercentualCargaTributaria", ini::TextoDecimal(it.PercentualCargaTributaria));
        EscreverCampos<ini::ItemIni>(it, ini::kItemPrestacao);
        Escrever("OutrasRetencoes", ini::TextoDecimal(it.OutrasRetencoes));
        EscreverCampos<ini::ItemIni>(it, ini::kItemFinais);
        Fim();
        GerarIniEnderecoServico(i + 1, it.Endereco);
    }
}

void TNFSeIniWriter::GerarIniServico()
{
    // Not const, because the method adds an item to the list at its end. The service-wide values
    // are written under the keys of a single item; several keys get a fixed text or an empty value
    // here, so they appear in the file all the same.
    TDadosServico& s = FNFSe.Servico;
    const TValores& v = s.Valores;
    const QString zero = QStringLiteral("0");
    Abrir(QStringLiteral("Itens001"));
    DocIndice(3);
    Escrever("Descricao", ComQuebra(s.Discriminacao.isEmpty() ? s.Descricao : s.Discriminacao));
    Escrever("ItemListaServico", Texto(s.ItemListaServico));
    Escrever("xItemListaServico", Texto(s.xItemListaServico));
    Escrever("CodServico", QString());
    Escrever("codLCServico", QString());
    Escrever("CodigoCnae", Texto(s.CodigoCnae));
    Escrever("TipoUnidade", QStringLiteral("2"));
    Escrever("Unidade", QString());
    Escrever("Quantidade", zero);
    Escrever("ValorUnitario", zero);
    Escrever("QtdeDiaria", zero);
    Escrever("ValorTaxaTurismo", ini::TextoDecimal(v.ValorTaxaTurismo));
    Escrever("AliquotaDeducoes", ini::TextoDecimal(v.AliquotaDeducoes));
    Escrever("ValorDeducoes", ini::TextoDecimal(v.ValorDeducoes));
    Escrever("xJustDeducao", Texto(v.JustificativaDeducao));
    Escrever("AliqReducao", zero);
    Escrever("ValorReducao", zero);
    Escrever("ValorIss", ini::TextoDecimal(v.ValorIss));
    Escrever("Aliquota", ini::TextoDecimal(v.Aliquota));
    Escrever("BaseCalculo", ini::TextoDecimal(v.BaseCalculo));
    Escrever("DescontoIncondicionado", ini::TextoDecimal(v.DescontoIncondicionado));
    Escrever("DescontoCondicionado", ini::TextoDecimal(v.DescontoCondicionado));
    Escrever("AliqISSST", zero);
    Escrever("ValorISSST", zero);
    Escrever("ValorBCCSLL", zero);
    Escrever("AliqRetCSLL", ini::TextoDecimal(v.AliquotaCsll));
    Escrever("RetidoCSLL", FpAOwner.SimNaoToStr(v.RetidoCsll));
    Escrever("ValorCSLL", ini::TextoDecimal(v.ValorCsll));
    // PIS and COFINS share one base in the record, so ValorBCPIS and ValorBCCOFINS carry the same
    // amount.
    Escrever("ValorBCPIS", ini::TextoDecimal(v.BaseCalculoPisCofins));
    Escrever("AliqRetPIS", ini::TextoDecimal(v.AliquotaPis));
    Escrever("RetidoPIS", FpAOwner.SimNaoToStr(v.RetidoPis));
    Escrever("ValorPIS", ini::TextoDecimal(v.ValorPis));
    Escrever("ValorBCCOFINS", ini::TextoDecimal(v.BaseCalculoPisCofins));
    Escrever("AliqRetCOFINS", ini::TextoDecimal(v.AliquotaCofins));
    Escrever("RetidoCOFINS", FpAOwner.SimNaoToStr(v.RetidoCofins));
    Escrever("ValorCOFINS", ini::TextoDecimal(v.ValorCofins));
    Escrever("ValorBCINSS", zero);
    Escrever("AliqRetINSS", ini::TextoDecimal(v.AliquotaInss));
    Escrever("RetidoINSS", FpAOwner.SimNaoToStr(v.RetidoInss));
    Escrever("ValorINSS", ini::TextoDecimal(v.ValorInss));
    Escrever("ValorBCRetIRRF", zero);
    Escrever("AliqRetIRRF", ini::TextoDecimal(v.AliquotaIr));
    Escrever("RetidoIRRF", FpAOwner.SimNaoToStr(v.RetidoIr));
    Escrever("ValorIRRF", ini::TextoDecimal(v.ValorIr));
    Escrever("ValorBCCPP", zero);
    Escrever("AliqRetCPP", ini::TextoDecimal(v.AliquotaCpp));
    Escrever("RetidoCPP", FpAOwner.SimNaoToStr(v.RetidoCpp));
    Escrever("ValorCPP", ini::TextoDecimal(v.ValorCpp));
    // ValorTotalRecebido stands in when ValorRecebido is not positive, and with neither above zero
    // the key is left out: 0 and 150 write 150, 0 and 0 write nothing.
    if (v.ValorRecebido > Decimal())
        Escrever("ValorRecebido", ini::TextoDecimal(v.ValorRecebido));
    else if (v.ValorTotalRecebido > Decimal())
        Escrever("ValorRecebido", ini::TextoDecimal(v.ValorTotalRecebido));
    Escrever("ValorTotal", ini::TextoDecimal(v.ValorServicos));
    Escrever("Tributavel", QStringLiteral("1"));
    // MunicipioPrestacaoServico is preferred over CodigoMunicipio; with both empty there is no
    // key.
    if (!s.MunicipioPrestacaoServico.isEmpty())
        Escrever("CodMunPrestacao", Texto(s.MunicipioPrestacaoServico));
    else if (!s.CodigoMunicipio.isEmpty())
        Escrever("CodMunPrestacao", Texto(s.CodigoMunicipio));
    Escrever("CodigoPais", num(s.CodigoPais));
    Escrever("CodigoTributacaoMunicipio", Texto(s.CodigoTributacaoMunicipio));
    Escrever("CodigoNBS", Texto(s.CodigoNBS));
    // Taken from infNFSe, while the code above it comes from the service data.
    Escrever("xNBS", Texto(FNFSe.infNFSe.xNBS));
    Escrever("CodigoInterContr", Texto(s.CodigoInterContr));
    Escrever("ResponsavelRetencao", FpAOwner.ResponsavelRetencaoToStr(s.ResponsavelRetencao));
    Escrever("ExigibilidadeISS", FpAOwner.ExigibilidadeISSToStr(s.ExigibilidadeISS));
    Escrever("MunicipioIncidencia", num(s.MunicipioIncidencia));
    Escrever("xMunicipioIncidencia", Texto(s.xMunicipioIncidencia));
    Escrever("NumeroProcesso", Texto(s.NumeroProcesso));
    Escrever("InfAdicional", Texto(s.InfAdicional));
    Escrever("CodigoServicoNacional", Texto(s.CodigoServicoNacional));
    Escrever("CodigoTributacaoNacional", Texto(s.CodigoTributacaoNacional));
    Escrever("TribMunPrestador", QStringLiteral("1"));
    Escrever("SituacaoTributaria", zero);
    Escrever("ValorISSRetido", ini::TextoDecimal(v.ValorIssRetido));
    Escrever("ValorTributavel", ini::TextoDecimal(v.ValorTotalTributos));
    Escrever("CodCNO", QString());
    Escrever("TotalAproxTribServ", ini::TextoDecimal(v.totalAproxTrib));
    Escrever("xCodigoTributacaoMunicipio", Texto(s.xCodigoTributacaoMunicipio));
    Escrever("IdentifNaoExigibilidade", Texto(s.IdentifNaoExigibilidade));
    Escrever("TipoLancamento", TipoLancamentoToStr(s.TipoLancamento));
    Escrever("Operacao", OperacaoToStr(s.Operacao));
    Escrever("Tributacao", FpAOwner.TributacaoToStr(s.Tributacao));
    Escrever("CFPS", Texto(s.CFPS));
    Escrever("ValorCargaTributaria", ini::TextoDecimal(s.ValorCargaTributaria));
    Escrever("PercentualCargaTributaria", ini::TextoDecimal(s.PercentualCargaTributaria));
    Escrever("FonteCargaTributaria", Texto(s.FonteCargaTributaria));
    Escrever("PrestadoEmViasPublicas", flag(s.PrestadoEmViasPublicas));
    Escrever("LocalPrestacao", LocalPrestacaoToStr(s.LocalPrestacao));
    Escrever("xFormaPagamento", Texto(s.xFormaPagamento));
    Escrever("cClassTrib", Texto(s.cClassTrib));
    Escrever("INDOP", Texto(s.INDOP));
    Escrever("ISSRetido", FpAOwner.SituacaoTributariaToStr(v.IssRetido));
    // A non-zero valorOutrasRetencoes wins over OutrasRetencoes: with 0 and 12.50 the key gets
    // 12.50.
    Escrever("OutrasRetencoes", ini::TextoDecimal(v.valorOutrasRetencoes != Decimal() ? v.valorOutrasRetencoes : v.OutrasRetencoes));
    Escrever("DescricaoOutrasRetencoes", Texto(v.DescricaoOutrasRetencoes));
    Escrever("OutrosDescontos", ini::TextoDecimal(v.OutrosDescontos));
    Escrever("ValorRepasse", ini::TextoDecimal(v.ValorRepasse));
    Escrever("AliquotaSN", ini::TextoDecimal(v.AliquotaSN));
    // Zero is taken as not filled in, and ValorTotalNotaFiscal is written instead.
    Escrever("ValorLiquidoNfse", ini::TextoDecimal(v.ValorLiquidoNfse != Decimal() ? v.ValorLiquidoNfse : v.ValorTotalNotaFiscal));
    Escrever("IrrfIndenizacao", ini::TextoDecimal(v.IrrfIndenizacao));
    Escrever("RetencoesFederais", ini::TextoDecimal(v.RetencoesFederais));
    Escrever("ValorIPI", ini::TextoDecimal(v.ValorIPI));
    Escrever("ValorInicialCobrado", ini::TextoDecimal(v.ValorInicialCobrado));
    Escrever("ValorFinalCobrado", ini::TextoDecimal(v.ValorFinalCobrado));
    Fim();
    // Callers rely on the record keeping this item: the next rendering writes it in place of the service data.
    const TEndereco& e = s.ItemServico.New().Endereco;
    // The item just added has an empty address, so its fields come out only under
    // GerarSecaoOpcional; otherwise at most the index note is written.
    GerarIniEnderecoServico(1, e);
}

void TNFSeIniWriter::GerarIniEnderecoServico(int Indice, const TEndereco& e)
{
    Abrir(QStringLiteral("EnderecoServico") + indice(Indice, 3));
    // The index note comes before the address check, so a documented file shows the section even
    // when item 1 has no address. The check looks at Endereco alone: other parts of an address do
    // not bring it out unless GerarSecaoOpcional is on.
    if (Indice == 1)
        DocIndice(3);
    if (e.Endereco.isEmpty() && !GerarSecaoOpcional)
        return;
    EscreverCampos<TEndereco>(e, ini::kEnderecoServico);
    Fim();
}

void TNFSeIniWriter::GerarIniOrgaoGerador()
{
    const TIdentificacaoOrgaoGerador& o = FNFSe.OrgaoGerador;
    Abrir(QStringLiteral("OrgaoGerador"));
    // Uf decides; a municipality code without it is not enough.
    if (!Opcional(QStringLiteral("do Orgão Gerador."), !o.Uf.trimmed().isEmpty()))
        return;
    Escrever("CodigoMunicipio", Texto(o.CodigoMunicipio));
    Escrever("UF", Texto(o.Uf));
    Fim();
}

void TNFSeIniWriter::GerarIniDocumentosDeducao()
{
    // The supplier goes through the last callback because GerarIniFornecedor opens another
    // section, which has to wait until the document's own section is finished.
    EscreverLista(
        QStringLiteral("DocumentosDeducaoReducao"), 4, FNFSe.Servico.Valores.DocDeducao, QString(),
        [&](const TDocDeducaoCollectionItem& d) {
            EscreverCampos<TDocDeducaoCollectionItem>(d, ini::kDocDeducao);
        },
        [&](const TDocDeducaoCollectionItem& d, int i) { GerarIniFornecedor(i + 1, d.fornec); });
}

void TNFSeIniWriter::GerarIniFornecedor(int Indice, const TInfoPessoa& f)
{
    // Checked before Abrir, so a document without supplier leaves neither section nor note. The
    // numbers follow the documents: with suppliers on documents 1 and 3 the file has
    // Fornecedor0001 and Fornecedor0003.
    if (f.Identificacao.CpfCnpj.isEmpty() && !GerarSecaoOpcional)
        return;
    Abrir(QStringLiteral("Fornecedor") + indice(Indice, 4));
    EscreverCampos<TIdentificacao>(f.Identificacao, ini::kIdentificacaoSemIE);
    EscreverCampos<TInfoPessoa>(f, ini::kFornecedor);
    Fim();
}

// ---- taxes and deductions ----

void TNFSeIniWriter::GerarIniTribMun()
{
    const TtribMun& t = FNFSe.Servico.Valores.tribMun;
    Abrir(QStringLiteral("tribMun"));
    // One positive amount or a cPaisResult above zero is enough; a group with just other fields
    // set counts as empty.
    if (!Opcional(QStringLiteral("de Tributação Municipal."), t.pAliq > Decimal() || t.pRedBCBM > Decimal()
                                                                  || t.vRedBCBM > Decimal() || t.cPaisResult > 0))
        return;
    EscreverCampos<TtribMun>(t, ini::kTribMun);
    Fim();
}

void TNFSeIniWriter::GerarIniTribFederal()
{
    const TtribFed& t = FNFSe.Servico.Valores.tribFed;
    Abrir(QStringLiteral("tribFederal"));
    // One of pAliqPis, pAliqCofins, vRetIRRF or vRetCP above zero brings the section out; no other
    // field of the group does.
    if (!Opcional(QStringLiteral("de Tributação Federal."), t.pAliqPis > Decimal() || t.pAliqCofins > Decimal()
                                                                 || t.vRetIRRF > Decimal() || t.vRetCP > Decimal()))
        return;
    EscreverCampos<TtribFed>(t, ini::kTribFederal);
    Fim();
}

void TNFSeIniWriter::GerarIniTotTrib()
{
    const TtotTrib& t = FNFSe.Servico.Valores.totTrib;
    // There is no Opcional test here: the section is written for each document, with zeros where
    // the record has no totals.
    Abrir(QStringLiteral("totTrib"));
    EscreverCampos<TtotTrib>(t, ini::kTotTrib);
    Fim();
}

void TNFSeIniWriter::GerarIniDeducoes()
{
    EscreverLista(QStringLiteral("Deducoes"), 3, FNFSe.Servico.Deducao, [&](const TDeducaoCollectionItem& d) {
        EscreverCampos<TDeducaoCollectionItem>(d, ini::kDeducao);
    });
}

// ---- the other service groups ----

void TNFSeIniWriter::GerarIniLocacaoSubLocacao()
{
    const TLocacao& l = FNFSe.Servico.Locacao;
    Abrir(QStringLiteral("LocacaoSubLocacao"));
    if (!Opcional(QStringLiteral("da Locação SubLocação."), !l.extensao.isEmpty() || l.nPostes > 0))
        return;
    EscreverCampos<TLocacao>(l, ini::kLocacao);
    Fim();
}

void TNFSeIniWriter::GerarIniRodoviaria()
{
    const TExplRod& r = FNFSe.Servico.ExplRod;
    Abrir(QStringLiteral("Rodoviaria"));
    if (!Opcional(QStringLiteral("da Rodoviaria."), !r.placa.isEmpty()))
        return;
    EscreverCampos<TExplRod>(r, ini::kRodoviaria);
    Fim();
}

void TNFSeIniWriter::GerarIniComercioExterior()
{
    const TComExterior& c = FNFSe.Servico.comExt;
    Abrir(QStringLiteral("ComercioExterior"));
    if (!Opcional(QStringLiteral("do Comercio Exterior."), c.tpMoeda != 0 || c.vServMoeda > Decimal()))
        return;
    EscreverCampos<TComExterior>(c, ini::kComercioExteriorModo);
    // Written on its own between two tables so that the key stands between theirs in the file.
    Escrever("vServMoeda", ini::TextoDecimal(c.vServMoeda));
    EscreverCampos<TComExterior>(c, ini::kComercioExteriorMecanismos);
    Fim();
}

void TNFSeIniWriter::GerarIniConstrucaoCivil()
{
    const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    Abrir(QStringLiteral("ConstrucaoCivil"));
    if (!Opcional(QStringLiteral("da Construção Civil."),
                  !c.CodigoObra.isEmpty() || !c.nCei.isEmpty() || !c.Endereco.CEP.isEmpty()))
        return;
    EscreverCampos<TDadosConstrucaoCivil>(c, ini::kConstrucaoCivil);
    // The address has a test of its own inside the section: a work known just by CodigoObra or
    // nCei is written without address keys.
    if (!c.Endereco.Endereco.isEmpty() || !c.Endereco.CEP.isEmpty() || GerarSecaoOpcional) {
        EscreverCampos<TEndereco>(c.Endereco, ini::kEnderecoLocal);
    }
    Fim();
}

void TNFSeIniWriter::GerarIniEvento()
{
    const TEvento& e = FNFSe.Servico.Evento;
    Abrir(QStringLiteral("Evento"));
    // A name or one real date is enough; temData keeps a date of 30/12/1899 from counting as one.
    if (!Opcional(QStringLiteral("do Evento."), !e.xNome.isEmpty() || temData(e.dtIni) || temData(e.dtFim)))
        return;
    EscreverCampos<TEvento>(e, ini::kEvento);
    EscreverCampos<TEndereco>(e.Endereco, ini::kEnderecoEvento);
    Fim();
}

void TNFSeIniWriter::GerarIniInformacoesComplementares()
{
    const TinfoCompl& i = FNFSe.Servico.infoCompl;
    Abrir(QStringLiteral("InformacoesComplementares"));
    // The entries of gItemPed do not count here. They have numbered sections of their own, which
    // GerarIniItemPedido writes even when this section is skipped.
    if (!Opcional(QStringLiteral("de Informações Complementares."),
                  !i.idDocTec.isEmpty() || !i.docRef.isEmpty() || !i.xInfComp.isEmpty()))
        return;
    Escrever("idDocTec", Texto(i.idDocTec));
    Escrever("docRef", Texto(i.docRef));
    Escrever("xInfComp", Texto(i.xInfComp));
    Fim();
}

void TNFSeIniWriter::GerarIniItemPedido()
{
    EscreverLista(QStringLiteral("gItemPed"), 2, FNFSe.Servico.infoCompl.gItemPed,
                  [&](const auto& item) { Escrever("xItemPed", Texto(item.xItemPed)); });
}

// ---- IBS/CBS ----

void TNFSeIniWriter::GerarIniIBSCBSDPS()
{
    const TIBSCBSDPS& g = FNFSe.IBSCBS;
    Abrir(QStringLiteral("IBSCBSDPS"));
    EscreverCampos<TIBSCBSDPS>(g, ini::kIBSCBSDPS);
    Fim();

    EscreverLista(QStringLiteral("gRefNFSe"), 2, g.gRefNFSe,
                  [&](const TgRefNFSeCollectionItem& r) { Escrever("refNFSe", Texto(r.refNFSe)); });

    const TDadosdaPessoa& d = g.dest;
    Abrir(QStringLiteral("Destinatario"));
    // The optional parts of this method sit inside an if, where other sections return: leaving
    // here would also drop the property and the values that follow.
    if (Opcional(QStringLiteral("do Destinatário."), !d.CNPJCPF.isEmpty() || !d.NIF.isEmpty())) {
        EscreverCampos<TDadosdaPessoa>(d, ini::kPessoaDocumento);
        Escrever("cNaoNIF", NaoNIFToStr(d.cNaoNIF));
        Escrever("RazaoSocial", Texto(d.xNome));
        EscreverCampos<Tender>(d.ender, ini::kLogradouro<Tender>);
        EscreverCampos<Tender>(d.ender, ini::kPessoaLocal);
        EscreverCampos<TDadosdaPessoa>(d, ini::kPessoaContato);
        Fim();
    }

    const TDadosimovel& m = g.imovel;
    Abrir(QStringLiteral("Imovel"));
    if (Opcional(QStringLiteral("do Imovel."), !m.inscImobFisc.isEmpty() || !m.cCIB.isEmpty())) {
        EscreverCampos<TDadosimovel>(m, ini::kImovel);
        Escrever("CEP", Texto(m.ender.CEP));
        EscreverCampos<TenderImovel>(m.ender, ini::kLogradouro<TenderImovel>);
        EscreverCampos<TendExt>(m.ender.endExt, ini::kEnderecoExterior);
        Fim();
    }
    GerarIniValoresDPS(g.valores);
}

void TNFSeIniWriter::GerarIniValoresDPS(const Tvalorestrib& valores)
{
    // After the documents come three sections without an optional test, so gIBSCBS, gTribRegular
    // and gDif are written even when their fields are empty or zero.
    const TdocumentosCollection& docs = valores.gReeRepRes.documentos;
    EscreverLista(QStringLiteral("Documentos"), 4, docs, [&](const TdocumentosCollectionItem& d) {
        EscreverCampos<TdocumentosCollectionItem>(d, ini::kDocumento);
    });
    const TgIBSCBS& g = valores.trib.gIBSCBS;
    Abrir(QStringLiteral("gIBSCBS"));
    // CSTOriginal goes along so that a code the table does not know, held as text beside
    // cstNenhum, is written back as that text and not as "none".
    Escrever("CST", CodigoCSTIBSCBS(g.CST, g.CSTOriginal));
    Escrever("cClassTrib", Texto(g.cClassTrib));
    Escrever("cCredPres", CodigoCCredPres(g.cCredPres, g.cCredPresOriginal));
    Fim();
    Abrir(QStringLiteral("gTribRegular"));
    Escrever("CSTReg", CodigoCSTIBSCBS(g.gTribRegular.CSTReg, g.gTribRegular.CSTRegOriginal));
    Escrever("cClassTribReg", Texto(g.gTribRegular.cClassTribReg));
    Fim();
    Abrir(QStringLiteral("gDif"));
    Escrever("pDifUF", ini::TextoDecimal(g.gDif.pDifUF));
    Escrever("pDifMun", ini::TextoDecimal(g.gDif.pDifMun));
    Escrever("pDifCBS", ini::TextoDecimal(g.gDif.pDifCBS));
    Fim();
}

void TNFSeIniWriter::GerarIniIBSCBSNFSe()
{
    // The figures come from infNFSe, yet the caller asks TemIBSCBS() alone and not for the
    // document type, so an RPS that passes that test gets these sections too.
    const TIBSCBSNfse& g = FNFSe.infNFSe.IBSCBS;
    Abrir(QStringLiteral("IBSCBSNFSE"));
    EscreverCampos<TIBSCBSNfse>(g, ini::kIBSCBSNFSe);
    Fim();
    const TvaloresIBSCBS& v = g.valores;
    Abrir(QStringLiteral("IBSCBSValoresNFSE"));
    EscreverCampos<TvaloresIBSCBS>(v, ini::kValoresIBSCBS);
    Fim();
    const TtotCIBS& t = g.totCIBS;
    Abrir(QStringLiteral("TotCIBS"));
    // Writing this key before the subgroups open their sections puts TotCIBS ahead of them in the
    // file.
    Escrever("vTotNF", ini::TextoDecimal(t.vTotNF));
    Abrir(QStringLiteral("gTribRegularNFSe"));
    EscreverCampos<TgTribRegularNFSe>(t.gTribRegular, ini::kTribRegularNFSe);
    Fim();
    Abrir(QStringLiteral("gTribCompraGov"));
    EscreverCampos<TgTribCompraGov>(t.gTribCompraGov, ini::kTribCompraGov);
    Fim();
    Abrir(QStringLiteral("TotgIBS"));
    EscreverCampos<TgIBS>(t.gIBS, ini::kTotIBS);
    Fim();
    Abrir(QStringLiteral("TotgCBS"));
    EscreverCampos<TgCBS>(t.gCBS, ini::kTotCBS);
    Fim();
    // Opened again because the subgroups changed the current section and Fim has to act on the
    // outer one. Escrever finds sections by name, so the file still has a single TotCIBS.
    Abrir(QStringLiteral("TotCIBS"));
    Fim();
}

// ---- provider lists, e-mail, carrier, payment ----

void TNFSeIniWriter::GerarIniQuartos()
{
    // The note is passed along instead of calling Opcional: a list needs no trigger, as its count
    // decides how many sections come out. GerarSecaoOpcional therefore does not bring out an empty
    // list.
    EscreverLista(QStringLiteral("Quartos"), 3, FNFSe.Quartos,
                  QStringLiteral("Seção Opcional que contem dados dos Quartos - Provedor iiBrasil"),
                  [&](const TQuartoCollectionItem& q) {
                      Escrever("CodigoInternoQuarto", num(q.CodigoInternoQuarto));
                      EscreverCampos<TQuartoCollectionItem>(q, ini::kQuarto);
                  });
}

void TNFSeIniWriter::GerarIniDespesas()
{
    EscreverLista(QStringLiteral("Despesas"), 3, FNFSe.Despesa,
                  QStringLiteral("Seção Opcional que contem dados das Despesas - Provedor Infisc (layout próprio)"),
                  [&](const TDespesaCollectionItem& d) {
                      EscreverCampos<TDespesaCollectionItem>(d, ini::kDespesa);
                  });
}

void TNFSeIniWriter::GerarIniGenericos()
{
    // The index has one digit, so the names run from Genericos1 to Genericos9 and the list has to
    // stay within nine entries.
    EscreverLista(QStringLiteral("Genericos"), 1, FNFSe.Genericos,
                  QStringLiteral("Seção Opcional que contem dados dos Genericos - Provedor IPM (layout próprio)"),
                  [&](const TGenericosCollectionItem& g) {
                      Escrever("Titulo", Texto(g.Titulo));
                      Escrever("Descricao", Texto(g.Descricao));
                  });
}

void TNFSeIniWriter::GerarIniImpostos()
{
    EscreverLista(QStringLiteral("Impostos"), 3, FNFSe.Servico.Imposto, [&](const TImpostoCollectionItem& m) {
        EscreverCampos<TImpostoCollectionItem>(m, ini::kImposto);
    });
}

void TNFSeIniWriter::GerarIniEmail()
{
    const TemailCollection& lista = FNFSe.email;
    // Done without EscreverLista, so an empty list leaves no section even with Documentar on. The
    // single digit covers Email1 to Email9.
    for (int i = 0; i < lista.Count(); ++i) {
        Abrir(QStringLiteral("Email") + indice(i + 1, 1));
        Escrever("emailCC", Texto(lista[i].emailCC));
        Fim();
    }
}

void TNFSeIniWriter::GerarIniTransportadora()
{
    const TDadosTransportadora& t = FNFSe.Transportadora;
    Abrir(QStringLiteral("Transportadora"));
    // Trimmed first, so a document number made of blanks counts as no carrier.
    if (!Opcional(QStringLiteral("da Transportadora."), !t.xCpfCnpjTrans.trimmed().isEmpty()))
        return;
    EscreverCampos<TDadosTransportadora>(t, ini::kTransportadora);
    Fim();
}

void TNFSeIniWriter::GerarIniCondicaoPagamento()
{
    const TCondicaoPagamento& c = FNFSe.CondicaoPagamento;
    Abrir(QStringLiteral("CondicaoPagamento"));
    if (!Opcional(QStringLiteral("da Condição de Pagamento."), c.QtdParcela > 0))
        return;
    Escrever("QtdParcela", num(c.QtdParcela));
    Escrever("Condicao", FpAOwner.CondicaoPagToStr(c.Condicao));
    // These four keys come out together or not at all. When GerarSecaoOpcional forces them without
    // a due date, DataVencimento is written as 30/12/1899, while a missing DataCriacao becomes the
    // current day.
    if (temData(c.DataVencimento) || GerarSecaoOpcional) {
        Escrever("DataVencimento", data(c.DataVencimento));
        Escrever("InstrucaoPagamento", Texto(c.InstrucaoPagamento));
        Escrever("CodigoVencimento", num(c.CodigoVencimento));
        Escrever("DataCriacao", data(temData(c.DataCriacao) ? c.DataCriacao : Agora()));
    }
    Fim();
}

void TNFSeIniWriter::GerarIniParcelas()
{
    // The number of sections comes from the list and not from QtdParcela, and the list is written
    // even when CondicaoPagamento was skipped. Two digits cover Parcelas01 to Parcelas99.
    EscreverLista(QStringLiteral("Parcelas"), 2, FNFSe.CondicaoPagamento.Parcelas, [&](const TParcelasCollectionItem& p) {
        EscreverCampos<TParcelasCollectionItem>(p, ini::kParcela);
    });
}

} // namespace kiv::fiscal::nfse
