#include "fiscal/nfse/TNFSeIniWriter.h"

#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

namespace kiv::fiscal::nfse {

namespace {

QString num(int v) { return QString::number(v); }
QString dec(const Decimal& d) { return ini::TextoDecimal(d); }
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// A date of zero is written as the day the stored dates count from; the readers take it back as none.
QString data(const QDateTime& d)
{
    return d.isValid() && !d.isNull() ? ini::TextoData(d) : QStringLiteral("30/12/1899");
}

QString dataHora(const QDateTime& d)
{
    return d.isValid() && !d.isNull() ? ini::TextoDataHora(d) : QStringLiteral("30/12/1899");
}

bool temData(const QDateTime& d) { return d.isValid() && !d.isNull() && d.date() > QDate(1899, 12, 30); }

QString indice(int i, int largura) { return QStringLiteral("%1").arg(i, largura, 10, QLatin1Char('0')).left(largura); }

} // namespace

TNFSeIniWriter::TNFSeIniWriter(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : TNFSeWClass(ANFSe, AProvider) {}

// ---- the text ----

void TNFSeIniWriter::Escrever(const QString& chave, const QString& valor)
{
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
    for (auto& [k, v] : s->valores)
        if (k.compare(chave, Qt::CaseInsensitive) == 0) {
            v = valor;
            return;
        }
    s->valores.append({chave, valor});
}

void TNFSeIniWriter::DocF(int n, const QString& texto)
{
    if (Documentar)
        Escrever(QStringLiteral("ZUDaDocF%1").arg(n), texto);
}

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
    const int ultimo = largura == 4 ? 1000 : largura == 3 ? 999 : largura == 2 ? 99 : 9;
    Escrever("ZUDaDocI", QStringLiteral("O Indice varia de %1 até %2, deve ser informado com %3 digito(s).")
                             .arg(indice(1, largura), indice(ultimo, largura), num(largura)));
}

// A value is one line. The texts that carry the provider's line-break marker get it; in any other text a
// line break would start a line of its own (a key or a section of the file), so it becomes a blank.
QString TNFSeIniWriter::Texto(const QString& valor) const
{
    QString s = valor;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString TNFSeIniWriter::ComQuebra(const QString& valor) const
{
    QString s = valor;
    s.replace(QLatin1String("\r\n"), FpAOwner.ConfigGeral().QuebradeLinha);
    return Texto(s);
}

template <class Lista, class Item, class Depois>
void TNFSeIniWriter::EscreverLista(const QString& nome, int largura, const Lista& lista, const QString& nota, Item&& item,
                                   Depois&& depois)
{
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

template <class R>
void TNFSeIniWriter::EscreverCampos(const R& r, std::span<const ini::CampoIni<R>> campos)
{
    for (const ini::CampoIni<R>& c : campos)
        std::visit(
            [&](auto m) {
                const auto& v = r.*m;
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>)
                    Escrever(c.chave, Texto(v));
                else if constexpr (std::is_same_v<T, Decimal>)
                    Escrever(c.chave, dec(v));
                else if constexpr (std::is_same_v<T, int>)
                    Escrever(c.chave, num(v));
                else
                    Escrever(c.chave, FpAOwner.SimNaoToStr(v));
            },
            c.campo);
}

QString TNFSeIniWriter::GerarArquivoIni()
{
    FSecoes.clear();
    const bool rps = FNFSe.tpXML == TtpXML::txmlRPS;
    GerarIniIdentificacaoNFSe();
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
    texto.replace(QLatin1String("ZUDaDocO="), QLatin1String("; "));
    texto.replace(QLatin1String("ZUDaDocI="), QLatin1String("; "));
    for (int n = 10; n >= 1; --n)
        texto.replace(QStringLiteral("ZUDaDocF%1=").arg(n), QLatin1String("; "));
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
    if (!n.CodigoVerificacao.isEmpty())
        Escrever("CodigoVerificacao", Texto(n.CodigoVerificacao));
    Escrever("Id", Texto(i.ID));
    Escrever("xLocEmi", Texto(i.xLocEmi));
    Escrever("xLocPrestacao", Texto(i.xLocPrestacao));
    Escrever("nNFSe", Texto(i.nNFSe));
    Escrever("cLocIncid", num(i.cLocIncid));
    Escrever("xLocIncid", Texto(i.xLocIncid));
    Escrever("xTribNac", Texto(i.xTribNac));
    Escrever("xTribMun", Texto(i.xTribMun));
    Escrever("xNBS", Texto(i.xNBS));
    Escrever("verAplic", Texto(i.verAplic));
    Escrever("ambGer", ambGerToStr(i.ambGer));
    Escrever("tpEmis", tpEmisToStr(i.tpEmis));
    Escrever("procEmi", procEmiToStr(i.procEmi));
    Escrever("cStat", num(i.cStat));
    Escrever("dhProc", dataHora(i.dhProc));
    Escrever("nDFSe", Texto(i.nDFSe));
    if (!n.NfseSubstituida.isEmpty())
        Escrever("NfseSubstituida", Texto(n.NfseSubstituida));
    if (!n.NfseSubstituidora.isEmpty())
        Escrever("NfseSubstituidora", Texto(n.NfseSubstituidora));
    Escrever("ValorCredito", dec(n.ValorCredito));
    Escrever("ChaveAcesso", Texto(n.ChaveAcesso));
    Escrever("Link", Texto(n.Link));
    Escrever("DescricaoCodigoTributacaoMunicipio", Texto(n.DescricaoCodigoTributacaoMunicipio));
    Escrever("refNF", Texto(n.refNF));
    Escrever("TipoEmissao", TipoEmissaoToStr(n.TipoEmissao));
    Escrever("EmpreitadaGlobal", EmpreitadaGlobalToStr(n.EmpreitadaGlobal));
    Escrever("ModeloNFSe", Texto(n.ModeloNFSe));
    Escrever("Canhoto", CanhotoToStr(n.Canhoto));
    if (!n.Assinatura.trimmed().isEmpty())
        Escrever("Assinatura", Texto(n.Assinatura));
    Escrever("Transacao", FpAOwner.SimNaoToStr(n.Transacao));
    Fim();
}

void TNFSeIniWriter::GerarIniEmitente()
{
    const TDadosPessoa& e = FNFSe.infNFSe.emit;
    Abrir(QStringLiteral("Emitente"));
    Escrever("CNPJCPF", Texto(e.Identificacao.CpfCnpj));
    Escrever("InscricaoMunicipal", Texto(e.Identificacao.InscricaoMunicipal));
    Escrever("RazaoSocial", Texto(e.RazaoSocial));
    Escrever("NomeFantasia", Texto(e.NomeFantasia));
    Escrever("Logradouro", Texto(e.Endereco.Endereco));
    Escrever("Numero", Texto(e.Endereco.Numero));
    Escrever("Complemento", Texto(e.Endereco.Complemento));
    Escrever("Bairro", Texto(e.Endereco.Bairro));
    Escrever("CodigoMunicipio", Texto(e.Endereco.CodigoMunicipio));
    Escrever("CEP", Texto(e.Endereco.CEP));
    Escrever("xMunicipio", Texto(e.Endereco.xMunicipio));
    Escrever("UF", Texto(e.Endereco.UF));
    Escrever("Telefone", Texto(e.Contato.Telefone));
    Escrever("Email", Texto(e.Contato.Email));
    Fim();
}

void TNFSeIniWriter::GerarIniValoresNFSe()
{
    const TValoresNfse& v = FNFSe.ValoresNfse;
    const TValoresNfse& i = FNFSe.infNFSe.valores;
    Abrir(QStringLiteral("ValoresNFSe"));
    Escrever("BaseCalculo", dec(v.BaseCalculo));
    Escrever("Aliquota", dec(v.Aliquota));
    Escrever("ValorLiquidoNfse", dec(v.ValorLiquidoNfse));
    Escrever("ValorIss", dec(v.ValorIss));
    Escrever("vCalcDR", dec(i.vCalcDR));
    Escrever("tpBM", Texto(i.tpBM));
    Escrever("vCalcBM", dec(i.vCalcBM));
    Escrever("vBC", dec(i.BaseCalculo));
    Escrever("pAliqAplic", dec(i.Aliquota));
    Escrever("vISSQN", dec(i.ValorIss));
    Escrever("vTotalRet", dec(i.vTotalRet));
    Escrever("vLiq", dec(i.ValorLiquidoNfse));
    // The same text as OutrasInformacoes, so its line breaks travel the same way.
    Escrever("xOutInf", ComQuebra(FNFSe.OutrasInformacoes));
    Fim();
}

void TNFSeIniWriter::GerarIniNFSeCancelamento()
{
    const TNFSe& n = FNFSe;
    Abrir(QStringLiteral("NFSeCancelamento"));
    if (!Opcional(QStringLiteral("da NFSe Cancelamento."),
                  temData(n.NfseCancelamento.DataHora) || !n.MotivoCancelamento.trimmed().isEmpty()))
        return;
    const TIdentificacaoNfse& id = n.NfseCancelamento.Pedido.IdentificacaoNfse;
    Escrever("MotivoCancelamento", Texto(n.MotivoCancelamento));
    Escrever("JustificativaCancelamento", Texto(n.JustificativaCancelamento));
    Escrever("CodigoCancelamento", Texto(n.CodigoCancelamento));
    Escrever("NumeroNFSe", Texto(id.Numero));
    Escrever("CNPJ", Texto(id.Cnpj));
    Escrever("InscricaoMunicipal", Texto(id.InscricaoMunicipal));
    Escrever("CodigoMunicipio", Texto(id.CodigoMunicipio));
    Escrever("CodCancel", Texto(n.NfseCancelamento.Pedido.CodigoCancelamento));
    Escrever("Sucesso", flag(n.NfseCancelamento.Sucesso));
    Escrever("DataHora", dataHora(n.NfseCancelamento.DataHora));
    Fim();
}

void TNFSeIniWriter::GerarIniIdentificacaoRps()
{
    const TNFSe& n = FNFSe;
    const QDateTime agora = Agora();
    Abrir(QStringLiteral("IdentificacaoRps"));
    Escrever("Numero", Texto(n.IdentificacaoRps.Numero));
    Escrever("Serie", Texto(n.IdentificacaoRps.Serie));
    Escrever("DataEmissaoRPS", dataHora(n.DataEmissaoRps));
    Escrever("Competencia", dataHora(n.Competencia));
    Escrever("verAplic", Texto(n.verAplic));
    Escrever("tpEmit", tpEmitToStr(n.tpEmit));
    Escrever("cMotivoEmisTI", cMotivoEmisTIToStr(n.cMotivoEmisTI));
    Escrever("cLocEmi", Texto(n.cLocEmi));
    Escrever("SituacaoTrib", FpAOwner.SituacaoTribToStr(n.SituacaoTrib));
    Escrever("Producao", FpAOwner.SimNaoToStr(n.Producao));
    Escrever("Status", FpAOwner.StatusRPSToStr(n.StatusRps));
    Escrever("OutrasInformacoes", ComQuebra(n.OutrasInformacoes));
    Escrever("TipoTributacaoRps", FpAOwner.TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
    Escrever("TipoRecolhimento", Texto(n.TipoRecolhimento));
    Escrever("SeriePrestacao", Texto(n.SeriePrestacao));
    Escrever("IdentificacaoRemessa", Texto(n.IdentificacaoRemessa));
    Escrever("Tipo", FpAOwner.TipoRPSToStr(n.IdentificacaoRps.Tipo));
    Escrever("Vencimento", data(temData(n.Vencimento) ? n.Vencimento : agora));
    Escrever("DataPagamento", data(temData(n.DataPagamento) ? n.DataPagamento : agora));
    Escrever("dhRecebimento", dataHora(temData(n.dhRecebimento) ? n.dhRecebimento : agora));
    Escrever("NaturezaOperacao", NaturezaOperacaoToStr(n.NaturezaOperacao));
    Escrever("PercentualCargaTributariaMunicipal", dec(n.PercentualCargaTributariaMunicipal));
    Escrever("ValorCargaTributariaMunicipal", dec(n.ValorCargaTributariaMunicipal));
    Escrever("PercentualCargaTributariaEstadual", dec(n.PercentualCargaTributariaEstadual));
    Escrever("ValorCargaTributariaEstadual", dec(n.ValorCargaTributariaEstadual));
    Escrever("RegRec", RegRecToStr(n.RegRec));
    Escrever("FrmRec", FrmRecToStr(n.FrmRec));
    Escrever("InformacoesComplementares", Texto(n.InformacoesComplementares));
    Escrever("Situacao", num(n.Situacao));
    Escrever("EqptoRecibo", Texto(n.EqptoRecibo));
    Escrever("TipoNota", num(n.TipoNota));
    Escrever("SiglaUF", Texto(n.SiglaUF));
    Escrever("EspecieDocumento", num(n.EspecieDocumento));
    Escrever("SerieTalonario", num(n.SerieTalonario));
    Escrever("FormaPagamento", num(n.FormaPagamento));
    Escrever("NumeroParcelas", num(n.NumeroParcelas));
    Escrever("id_sis_legado", num(n.id_sis_legado));
    Escrever("DeducaoMateriais", FpAOwner.SimNaoToStr(n.DeducaoMateriais));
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
    const TNFSe& n = FNFSe;
    const TDadosPrestador& p = n.Prestador;
    const TIdentificacao& id = p.IdentificacaoPrestador;
    Abrir(QStringLiteral("Prestador"));
    DocF(1, QString::fromUtf8(kDocTipoPessoa));
    Escrever("TipoPessoa", FpAOwner.TipoPessoaToStr(id.Tipo));
    Escrever("CNPJCPF", Texto(id.CpfCnpj));
    Escrever("InscricaoMunicipal", Texto(id.InscricaoMunicipal));
    Escrever("InscricaoEstadual", Texto(id.InscricaoEstadual));
    Escrever("NIF", Texto(id.Nif));
    Escrever("cNaoNIF", NaoNIFToStr(id.cNaoNIF));
    Escrever("CAEPF", Texto(id.CAEPF));
    Escrever("RazaoSocial", Texto(p.RazaoSocial));
    Escrever("NomeFantasia", Texto(p.NomeFantasia));
    Escrever("TipoLogradouro", Texto(p.Endereco.TipoLogradouro));
    EscreverCampos<TEndereco>(p.Endereco, ini::kEndereco);
    Escrever("Bairro", Texto(p.Endereco.Bairro));
    Escrever("DDD", Texto(p.Contato.DDD));
    Escrever("Telefone", Texto(p.Contato.Telefone));
    Escrever("Email", Texto(p.Contato.Email));
    Escrever("xSite", Texto(p.Contato.xSite));
    DocF(2, QStringLiteral("1=Nao Optante; 2=OptanteMEI; 3 =Optante MEEPP"));
    Escrever("opSimpNac", OptanteSNToStr(n.OptanteSN));
    Escrever("OptanteSN", FpAOwner.SimNaoToStr(n.OptanteSimplesNacional));
    Escrever("OptanteMEISimei", FpAOwner.SimNaoToStr(n.OptanteMEISimei));
    Escrever("RegimeApuracaoSN", RegimeApuracaoSNToStr(n.RegimeApuracaoSN));
    Escrever("RegimeEspTrib", FpAOwner.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
    if (temData(n.DataOptanteSimplesNacional))
        Escrever("DataOptanteSimplesNacional", dataHora(n.DataOptanteSimplesNacional));
    Escrever("crc", Texto(p.crc));
    Escrever("crc_estado", Texto(p.crc_estado));
    Escrever("IncentivadorCultural", FpAOwner.SimNaoToStr(n.IncentivadorCultural));
    if (!p.Anexo.isEmpty())
        Escrever("Anexo", Texto(p.Anexo));
    if (p.ValorReceitaBruta > Decimal())
        Escrever("ValorReceitaBruta", dec(p.ValorReceitaBruta));
    if (temData(p.DataInicioAtividade))
        Escrever("DataInicioAtividade", data(p.DataInicioAtividade));
    Fim();
}

void TNFSeIniWriter::GerarIniTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    const TIdentificacao& id = t.IdentificacaoTomador;
    Abrir(QStringLiteral("Tomador"));
    if (!Opcional(QStringLiteral("do Tomador."), !id.CpfCnpj.isEmpty()))
        return;
    DocF(1, QString::fromUtf8(kDocTipoPessoa));
    Escrever("TipoPessoa", FpAOwner.TipoPessoaToStr(id.Tipo));
    Escrever("CNPJCPF", Texto(id.CpfCnpj));
    Escrever("InscricaoMunicipal", Texto(id.InscricaoMunicipal));
    Escrever("InscricaoEstadual", Texto(id.InscricaoEstadual));
    Escrever("NIF", Texto(id.Nif));
    Escrever("cNaoNIF", NaoNIFToStr(id.cNaoNIF));
    Escrever("CAEPF", Texto(id.CAEPF));
    Escrever("DocEstrangeiro", Texto(id.DocEstrangeiro));
    Escrever("RazaoSocial", Texto(t.RazaoSocial));
    Escrever("NomeFantasia", Texto(t.NomeFantasia));
    Escrever("EnderecoInformado", FpAOwner.SimNaoOpcToStr(t.Endereco.EnderecoInformado));
    Escrever("TipoLogradouro", Texto(t.Endereco.TipoLogradouro));
    EscreverCampos<TEndereco>(t.Endereco, ini::kEndereco);
    Escrever("Bairro", Texto(t.Endereco.Bairro));
    Escrever("TipoBairro", Texto(t.Endereco.TipoBairro));
    Escrever("PontoReferencia", Texto(t.Endereco.PontoReferencia));
    Escrever("TipoTelefone", Texto(t.Contato.TipoTelefone));
    Escrever("DDD", Texto(t.Contato.DDD));
    Escrever("Telefone", Texto(t.Contato.Telefone));
    Escrever("Email", Texto(t.Contato.Email));
    Escrever("AtualizaTomador", FpAOwner.SimNaoToStr(t.AtualizaTomador));
    Escrever("TomadorExterior", FpAOwner.SimNaoToStr(t.TomadorExterior));
    Fim();
}

void TNFSeIniWriter::GerarIniIntermediario()
{
    const TDadosIntermediario& i = FNFSe.Intermediario;
    Abrir(QStringLiteral("Intermediario"));
    if (!Opcional(QStringLiteral("do Intermediário."), !i.Identificacao.CpfCnpj.isEmpty()))
        return;
    Escrever("CNPJCPF", Texto(i.Identificacao.CpfCnpj));
    Escrever("InscricaoMunicipal", Texto(i.Identificacao.InscricaoMunicipal));
    Escrever("NIF", Texto(i.Identificacao.Nif));
    Escrever("cNaoNIF", NaoNIFToStr(i.Identificacao.cNaoNIF));
    Escrever("CAEPF", Texto(i.Identificacao.CAEPF));
    Escrever("RazaoSocial", Texto(i.RazaoSocial));
    EscreverCampos<TEndereco>(i.Endereco, ini::kEndereco);
    Escrever("Bairro", Texto(i.Endereco.Bairro));
    Escrever("Telefone", Texto(i.Contato.Telefone));
    Escrever("Email", Texto(i.Contato.Email));
    Escrever("IssRetido", FpAOwner.SituacaoTributariaToStr(i.IssRetido));
    Fim();
}

// ---- the service ----

void TNFSeIniWriter::GerarIniItens()
{
    const TDadosServico& s = FNFSe.Servico;
    for (int i = 0; i < s.ItemServico.Count(); ++i) {
        const TItemServicoCollectionItem& it = s.ItemServico[i];
        Abrir(QStringLiteral("Itens") + indice(i + 1, 3));
        if (i == 0)
            DocIndice(3);
        Escrever("Descricao", ComQuebra(it.Descricao));
        Escrever("ItemListaServico", Texto(it.ItemListaServico));
        Escrever("xItemListaServico", Texto(it.xItemListaServico));
        Escrever("CodServico", Texto(it.CodServ));
        Escrever("codLCServico", Texto(it.CodLCServ));
        Escrever("CodigoCnae", Texto(it.idCnae.isEmpty() ? it.CodigoCnae : it.idCnae));
        Escrever("TipoUnidade", UnidadeToStr(it.TipoUnidade));
        Escrever("Unidade", Texto(it.Unidade));
        EscreverCampos<ini::ItemIni>(it, ini::kItemValores);
        Escrever("ValorRecebido", dec(it.ValorRecebido));
        Escrever("ValorTotal", dec(it.ValorTotal));
        Escrever("Tributavel", FpAOwner.SimNaoToStr(it.Tributavel));
        Escrever("CodMunPrestacao", Texto(it.CodMunPrestacao));
        Escrever("CodigoPais", num(it.CodigoPais));
        Escrever("CodigoTributacaoMunicipio", Texto(it.CodigoTributacaoMunicipio));
        Escrever("CodigoNBS", Texto(s.CodigoNBS.isEmpty() ? it.CodigoNBS : s.CodigoNBS));
        Escrever("xNBS", Texto(it.xNBS));
        Escrever("CodigoInterContr", Texto(it.CodigoInterContr));
        Escrever("ResponsavelRetencao", FpAOwner.ResponsavelRetencaoToStr(it.ResponsavelRetencao));
        Escrever("ExigibilidadeISS", FpAOwner.ExigibilidadeISSToStr(it.ExigibilidadeISS));
        EscreverCampos<ini::ItemIni>(it, ini::kItemTributacao);
        Escrever("TribMunPrestador", FpAOwner.SimNaoToStr(it.TribMunPrestador));
        Escrever("SituacaoTributaria", num(it.SituacaoTributaria));
        Escrever("ValorISSRetido", dec(it.ValorISSRetido));
        Escrever("ValorTributavel", dec(it.ValorTributavel));
        Escrever("CodCNO", Texto(it.CodCNO));
        Escrever("TotalAproxTribServ", dec(it.totalAproxTribServ));
        Escrever("xCodigoTributacaoMunicipio", Texto(it.xCodigoTributacaoMunicipio));
        Escrever("IdentifNaoExigibilidade", Texto(it.IdentifNaoExigibilidade));
        Escrever("TipoLancamento", TipoLancamentoToStr(it.TipoLancamento));
        Escrever("Operacao", OperacaoToStr(it.Operacao));
        Escrever("Tributacao", FpAOwner.TributacaoToStr(it.Tributacao));
        Escrever("CFPS", Texto(it.CFPS));
        Escrever("ValorCargaTributaria", dec(it.ValorCargaTributaria));
        Escrever("PercentualCargaTributaria", dec(it.PercentualCargaTributaria));
        Escrever("FonteCargaTributaria", Texto(it.FonteCargaTributaria));
        Escrever("PrestadoEmViasPublicas", flag(it.PrestadoEmViasPublicas));
        Escrever("LocalPrestacao", LocalPrestacaoToStr(it.LocalPrestacao));
        Escrever("xFormaPagamento", Texto(it.xFormaPagamento));
        Escrever("cClassTrib", Texto(it.cClassTrib));
        Escrever("INDOP", Texto(it.INDOP));
        Escrever("ISSRetido", FpAOwner.SituacaoTributariaToStr(it.IssRetido));
        Escrever("OutrasRetencoes", dec(it.OutrasRetencoes));
        EscreverCampos<ini::ItemIni>(it, ini::kItemFinais);
        Fim();
        GerarIniEnderecoServico(i + 1, it.Endereco);
    }
}

void TNFSeIniWriter::GerarIniServico()
{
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
    Escrever("ValorTaxaTurismo", dec(v.ValorTaxaTurismo));
    Escrever("AliquotaDeducoes", dec(v.AliquotaDeducoes));
    Escrever("ValorDeducoes", dec(v.ValorDeducoes));
    Escrever("xJustDeducao", Texto(v.JustificativaDeducao));
    Escrever("AliqReducao", zero);
    Escrever("ValorReducao", zero);
    Escrever("ValorIss", dec(v.ValorIss));
    Escrever("Aliquota", dec(v.Aliquota));
    Escrever("BaseCalculo", dec(v.BaseCalculo));
    Escrever("DescontoIncondicionado", dec(v.DescontoIncondicionado));
    Escrever("DescontoCondicionado", dec(v.DescontoCondicionado));
    Escrever("AliqISSST", zero);
    Escrever("ValorISSST", zero);
    Escrever("ValorBCCSLL", zero);
    Escrever("AliqRetCSLL", dec(v.AliquotaCsll));
    Escrever("RetidoCSLL", FpAOwner.SimNaoToStr(v.RetidoCsll));
    Escrever("ValorCSLL", dec(v.ValorCsll));
    Escrever("ValorBCPIS", dec(v.BaseCalculoPisCofins));
    Escrever("AliqRetPIS", dec(v.AliquotaPis));
    Escrever("RetidoPIS", FpAOwner.SimNaoToStr(v.RetidoPis));
    Escrever("ValorPIS", dec(v.ValorPis));
    Escrever("ValorBCCOFINS", dec(v.BaseCalculoPisCofins));
    Escrever("AliqRetCOFINS", dec(v.AliquotaCofins));
    Escrever("RetidoCOFINS", FpAOwner.SimNaoToStr(v.RetidoCofins));
    Escrever("ValorCOFINS", dec(v.ValorCofins));
    Escrever("ValorBCINSS", zero);
    Escrever("AliqRetINSS", dec(v.AliquotaInss));
    Escrever("RetidoINSS", FpAOwner.SimNaoToStr(v.RetidoInss));
    Escrever("ValorINSS", dec(v.ValorInss));
    Escrever("ValorBCRetIRRF", zero);
    Escrever("AliqRetIRRF", dec(v.AliquotaIr));
    Escrever("RetidoIRRF", FpAOwner.SimNaoToStr(v.RetidoIr));
    Escrever("ValorIRRF", dec(v.ValorIr));
    Escrever("ValorBCCPP", zero);
    Escrever("AliqRetCPP", dec(v.AliquotaCpp));
    Escrever("RetidoCPP", FpAOwner.SimNaoToStr(v.RetidoCpp));
    Escrever("ValorCPP", dec(v.ValorCpp));
    if (v.ValorRecebido > Decimal())
        Escrever("ValorRecebido", dec(v.ValorRecebido));
    else if (v.ValorTotalRecebido > Decimal())
        Escrever("ValorRecebido", dec(v.ValorTotalRecebido));
    Escrever("ValorTotal", dec(v.ValorServicos));
    Escrever("Tributavel", QStringLiteral("1"));
    if (!s.MunicipioPrestacaoServico.isEmpty())
        Escrever("CodMunPrestacao", Texto(s.MunicipioPrestacaoServico));
    else if (!s.CodigoMunicipio.isEmpty())
        Escrever("CodMunPrestacao", Texto(s.CodigoMunicipio));
    Escrever("CodigoPais", num(s.CodigoPais));
    Escrever("CodigoTributacaoMunicipio", Texto(s.CodigoTributacaoMunicipio));
    Escrever("CodigoNBS", Texto(s.CodigoNBS));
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
    Escrever("ValorISSRetido", dec(v.ValorIssRetido));
    Escrever("ValorTributavel", dec(v.ValorTotalTributos));
    Escrever("CodCNO", QString());
    Escrever("TotalAproxTribServ", dec(v.totalAproxTrib));
    Escrever("xCodigoTributacaoMunicipio", Texto(s.xCodigoTributacaoMunicipio));
    Escrever("IdentifNaoExigibilidade", Texto(s.IdentifNaoExigibilidade));
    Escrever("TipoLancamento", TipoLancamentoToStr(s.TipoLancamento));
    Escrever("Operacao", OperacaoToStr(s.Operacao));
    Escrever("Tributacao", FpAOwner.TributacaoToStr(s.Tributacao));
    Escrever("CFPS", Texto(s.CFPS));
    Escrever("ValorCargaTributaria", dec(s.ValorCargaTributaria));
    Escrever("PercentualCargaTributaria", dec(s.PercentualCargaTributaria));
    Escrever("FonteCargaTributaria", Texto(s.FonteCargaTributaria));
    Escrever("PrestadoEmViasPublicas", flag(s.PrestadoEmViasPublicas));
    Escrever("LocalPrestacao", LocalPrestacaoToStr(s.LocalPrestacao));
    Escrever("xFormaPagamento", Texto(s.xFormaPagamento));
    Escrever("cClassTrib", Texto(s.cClassTrib));
    Escrever("INDOP", Texto(s.INDOP));
    Escrever("ISSRetido", FpAOwner.SituacaoTributariaToStr(v.IssRetido));
    Escrever("OutrasRetencoes", dec(v.valorOutrasRetencoes != Decimal() ? v.valorOutrasRetencoes : v.OutrasRetencoes));
    Escrever("DescricaoOutrasRetencoes", Texto(v.DescricaoOutrasRetencoes));
    Escrever("OutrosDescontos", dec(v.OutrosDescontos));
    Escrever("ValorRepasse", dec(v.ValorRepasse));
    Escrever("AliquotaSN", dec(v.AliquotaSN));
    Escrever("ValorLiquidoNfse", dec(v.ValorLiquidoNfse != Decimal() ? v.ValorLiquidoNfse : v.ValorTotalNotaFiscal));
    Escrever("IrrfIndenizacao", dec(v.IrrfIndenizacao));
    Escrever("RetencoesFederais", dec(v.RetencoesFederais));
    Escrever("ValorIPI", dec(v.ValorIPI));
    Escrever("ValorInicialCobrado", dec(v.ValorInicialCobrado));
    Escrever("ValorFinalCobrado", dec(v.ValorFinalCobrado));
    Fim();
    // Callers rely on the record keeping this item: the next rendering writes it in place of the service data.
    const TEndereco& e = s.ItemServico.New().Endereco;
    GerarIniEnderecoServico(1, e);
}

void TNFSeIniWriter::GerarIniEnderecoServico(int Indice, const TEndereco& e)
{
    Abrir(QStringLiteral("EnderecoServico") + indice(Indice, 3));
    if (Indice == 1)
        DocIndice(3);
    if (e.Endereco.isEmpty() && !GerarSecaoOpcional)
        return;
    Escrever("EnderecoInformado", FpAOwner.SimNaoOpcToStr(e.EnderecoInformado));
    Escrever("TipoLogradouro", Texto(e.TipoLogradouro));
    Escrever("Endereco", Texto(e.Endereco));
    Escrever("Numero", Texto(e.Numero));
    Escrever("Complemento", Texto(e.Complemento));
    Escrever("TipoBairro", Texto(e.TipoBairro));
    Escrever("Bairro", Texto(e.Bairro));
    Escrever("CodigoMunicipio", Texto(e.CodigoMunicipio));
    Escrever("UF", Texto(e.UF));
    Escrever("CEP", Texto(e.CEP));
    Escrever("xMunicipio", Texto(e.xMunicipio));
    Escrever("CodigoPais", num(e.CodigoPais));
    Escrever("xPais", Texto(e.xPais));
    Escrever("PontoReferencia", Texto(e.PontoReferencia));
    Fim();
}

void TNFSeIniWriter::GerarIniOrgaoGerador()
{
    const TIdentificacaoOrgaoGerador& o = FNFSe.OrgaoGerador;
    Abrir(QStringLiteral("OrgaoGerador"));
    if (!Opcional(QStringLiteral("do Orgão Gerador."), !o.Uf.trimmed().isEmpty()))
        return;
    Escrever("CodigoMunicipio", Texto(o.CodigoMunicipio));
    Escrever("UF", Texto(o.Uf));
    Fim();
}

void TNFSeIniWriter::GerarIniDocumentosDeducao()
{
    EscreverLista(
        QStringLiteral("DocumentosDeducaoReducao"), 4, FNFSe.Servico.Valores.DocDeducao, QString(),
        [&](const TDocDeducaoCollectionItem& d) {
            Escrever("chNFSe", Texto(d.chNFSe));
            Escrever("chNFe", Texto(d.chNFe));
            Escrever("nDocFisc", Texto(d.nDocFisc));
            Escrever("nDoc", Texto(d.nDoc));
            Escrever("tpDedRed", FpAOwner.tpDedRedToStr(d.tpDedRed));
            Escrever("xDescOutDed", Texto(d.xDescOutDed));
            Escrever("dtEmiDoc", data(d.dtEmiDoc));
            Escrever("vDedutivelRedutivel", dec(d.vDedutivelRedutivel));
            Escrever("vDeducaoReducao", dec(d.vDeducaoReducao));
            Escrever("cMunNFSeMun", Texto(d.NFSeMun.cMunNFSeMun));
            Escrever("nNFSeMun", Texto(d.NFSeMun.nNFSeMun));
            Escrever("cVerifNFSeMun", Texto(d.NFSeMun.cVerifNFSeMun));
            Escrever("nNFS", Texto(d.NFNFS.nNFS));
            Escrever("modNFS", Texto(d.NFNFS.modNFS));
            Escrever("serieNFS", Texto(d.NFNFS.serieNFS));
        },
        [&](const TDocDeducaoCollectionItem& d, int i) { GerarIniFornecedor(i + 1, d.fornec); });
}

void TNFSeIniWriter::GerarIniFornecedor(int Indice, const TInfoPessoa& f)
{
    if (f.Identificacao.CpfCnpj.isEmpty() && !GerarSecaoOpcional)
        return;
    Abrir(QStringLiteral("Fornecedor") + indice(Indice, 4));
    Escrever("CNPJCPF", Texto(f.Identificacao.CpfCnpj));
    Escrever("InscricaoMunicipal", Texto(f.Identificacao.InscricaoMunicipal));
    Escrever("NIF", Texto(f.Identificacao.Nif));
    Escrever("cNaoNIF", NaoNIFToStr(f.Identificacao.cNaoNIF));
    Escrever("CAEPF", Texto(f.Identificacao.CAEPF));
    Escrever("RazaoSocial", Texto(f.RazaoSocial));
    Escrever("CEP", Texto(f.Endereco.CEP));
    Escrever("xMunicipio", Texto(f.Endereco.xMunicipio));
    Escrever("UF", Texto(f.Endereco.UF));
    Escrever("Logradouro", Texto(f.Endereco.Endereco));
    Escrever("Numero", Texto(f.Endereco.Numero));
    Escrever("Complemento", Texto(f.Endereco.Complemento));
    Escrever("Bairro", Texto(f.Endereco.Bairro));
    Escrever("Telefone", Texto(f.Contato.Telefone));
    Escrever("Email", Texto(f.Contato.Email));
    Fim();
}

// ---- taxes and deductions ----

void TNFSeIniWriter::GerarIniTribMun()
{
    const TtribMun& t = FNFSe.Servico.Valores.tribMun;
    Abrir(QStringLiteral("tribMun"));
    if (!Opcional(QStringLiteral("de Tributação Municipal."), t.pAliq > Decimal() || t.pRedBCBM > Decimal()
                                                                  || t.vRedBCBM > Decimal() || t.cPaisResult > 0))
        return;
    Escrever("tribISSQN", tribISSQNToStr(t.tribISSQN));
    Escrever("cPaisResult", num(t.cPaisResult));
    Escrever("nBM", Texto(t.nBM));
    Escrever("vRedBCBM", dec(t.vRedBCBM));
    Escrever("pRedBCBM", dec(t.pRedBCBM));
    Escrever("tpSusp", tpSuspToStr(t.tpSusp));
    Escrever("nProcesso", Texto(t.nProcesso));
    Escrever("tpImunidade", tpImunidadeToStr(t.tpImunidade));
    Escrever("pAliq", dec(t.pAliq));
    Escrever("tpRetISSQN", tpRetISSQNToStr(t.tpRetISSQN));
    Fim();
}

void TNFSeIniWriter::GerarIniTribFederal()
{
    const TtribFed& t = FNFSe.Servico.Valores.tribFed;
    Abrir(QStringLiteral("tribFederal"));
    if (!Opcional(QStringLiteral("de Tributação Federal."), t.pAliqPis > Decimal() || t.pAliqCofins > Decimal()
                                                                 || t.vRetIRRF > Decimal() || t.vRetCP > Decimal()))
        return;
    Escrever("CST", CSTToStr(t.CST));
    Escrever("vBCPisCofins", dec(t.vBCPisCofins));
    Escrever("pAliqPis", dec(t.pAliqPis));
    Escrever("pAliqCofins", dec(t.pAliqCofins));
    Escrever("vPis", dec(t.vPis));
    Escrever("vCofins", dec(t.vCofins));
    Escrever("tpRetPisCofins", tpRetPisCofinsToStr(t.tpRetPisCofins));
    Escrever("vRetCP", dec(t.vRetCP));
    Escrever("vRetIRRF", dec(t.vRetIRRF));
    Escrever("vRetCSLL", dec(t.vRetCSLL));
    Escrever("vBCPIRRF", dec(t.vBCPIRRF));
    Escrever("vBCCSLL", dec(t.vBCCSLL));
    Escrever("vBCPCP", dec(t.vBCPCP));
    Fim();
}

void TNFSeIniWriter::GerarIniTotTrib()
{
    const TtotTrib& t = FNFSe.Servico.Valores.totTrib;
    Abrir(QStringLiteral("totTrib"));
    Escrever("indTotTrib", indTotTribToStr(t.indTotTrib));
    Escrever("pTotTribSN", dec(t.pTotTribSN));
    Escrever("vTotTribFed", dec(t.vTotTribFed));
    Escrever("vTotTribEst", dec(t.vTotTribEst));
    Escrever("vTotTribMun", dec(t.vTotTribMun));
    Escrever("pTotTribFed", dec(t.pTotTribFed));
    Escrever("pTotTribEst", dec(t.pTotTribEst));
    Escrever("pTotTribMun", dec(t.pTotTribMun));
    Fim();
}

void TNFSeIniWriter::GerarIniDeducoes()
{
    EscreverLista(QStringLiteral("Deducoes"), 3, FNFSe.Servico.Deducao, [&](const TDeducaoCollectionItem& d) {
        Escrever("TipoDeducao", FpAOwner.TipoDeducaoToStr(d.TipoDeducao));
        Escrever("CNPJCPF", Texto(d.CpfCnpjReferencia));
        Escrever("NumeroNFReferencia", Texto(d.NumeroNFReferencia));
        Escrever("ValorTotalReferencia", dec(d.ValorTotalReferencia));
        Escrever("PercentualDeduzir", dec(d.PercentualDeduzir));
        Escrever("ValorDeduzir", dec(d.ValorDeduzir));
        Escrever("DeducaoPor", FpAOwner.DeducaoPorToStr(d.DeducaoPor));
    });
}

// ---- the other service groups ----

void TNFSeIniWriter::GerarIniLocacaoSubLocacao()
{
    const TLocacao& l = FNFSe.Servico.Locacao;
    Abrir(QStringLiteral("LocacaoSubLocacao"));
    if (!Opcional(QStringLiteral("da Locação SubLocação."), !l.extensao.isEmpty() || l.nPostes > 0))
        return;
    Escrever("categ", categToStr(l.categ));
    Escrever("objeto", objetoToStr(l.objeto));
    Escrever("extensao", Texto(l.extensao));
    Escrever("nPostes", num(l.nPostes));
    Fim();
}

void TNFSeIniWriter::GerarIniRodoviaria()
{
    const TExplRod& r = FNFSe.Servico.ExplRod;
    Abrir(QStringLiteral("Rodoviaria"));
    if (!Opcional(QStringLiteral("da Rodoviaria."), !r.placa.isEmpty()))
        return;
    Escrever("categVeic", categVeicToStr(r.categVeic));
    Escrever("nEixos", num(r.nEixos));
    Escrever("rodagem", rodagemToStr(r.rodagem));
    Escrever("placa", Texto(r.placa));
    Escrever("sentido", Texto(r.sentido));
    Escrever("codAcessoPed", Texto(r.codAcessoPed));
    Escrever("codContrato", Texto(r.codContrato));
    Fim();
}

void TNFSeIniWriter::GerarIniComercioExterior()
{
    const TComExterior& c = FNFSe.Servico.comExt;
    Abrir(QStringLiteral("ComercioExterior"));
    if (!Opcional(QStringLiteral("do Comercio Exterior."), c.tpMoeda != 0 || c.vServMoeda > Decimal()))
        return;
    Escrever("mdPrestacao", mdPrestacaoToStr(c.mdPrestacao));
    Escrever("vincPrest", vincPrestToStr(c.vincPrest));
    Escrever("tpMoeda", num(c.tpMoeda));
    Escrever("vServMoeda", dec(c.vServMoeda));
    Escrever("mecAFComexP", mecAFComexPToStr(c.mecAFComexP));
    Escrever("mecAFComexT", mecAFComexTToStr(c.mecAFComexT));
    Escrever("movTempBens", MovTempBensToStr(c.movTempBens));
    Escrever("nDI", Texto(c.nDI));
    Escrever("nRE", Texto(c.nRE));
    Escrever("mdic", num(c.mdic));
    Fim();
}

void TNFSeIniWriter::GerarIniConstrucaoCivil()
{
    const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    Abrir(QStringLiteral("ConstrucaoCivil"));
    if (!Opcional(QStringLiteral("da Construção Civil."),
                  !c.CodigoObra.isEmpty() || !c.nCei.isEmpty() || !c.Endereco.CEP.isEmpty()))
        return;
    Escrever("TipoIdentificacaoObra", num(c.Tipo));
    Escrever("CodigoObra", Texto(c.CodigoObra));
    Escrever("Art", Texto(c.Art));
    Escrever("nCei", Texto(c.nCei));
    Escrever("nProj", Texto(c.nProj));
    Escrever("nMatri", Texto(c.nMatri));
    Escrever("nNumeroEncapsulamento", Texto(c.nNumeroEncapsulamento));
    Escrever("inscImobFisc", Texto(c.inscImobFisc));
    Escrever("Cib", num(c.Cib));
    Escrever("ObrasOpcao", num(c.infobrasopcao));
    if (!c.Endereco.Endereco.isEmpty() || !c.Endereco.CEP.isEmpty() || GerarSecaoOpcional) {
        Escrever("CEP", Texto(c.Endereco.CEP));
        Escrever("xMunicipio", Texto(c.Endereco.xMunicipio));
        Escrever("CodigoMunicipio", Texto(c.Endereco.CodigoMunicipio));
        Escrever("UF", Texto(c.Endereco.UF));
        Escrever("Logradouro", Texto(c.Endereco.Endereco));
        Escrever("Numero", Texto(c.Endereco.Numero));
        Escrever("Complemento", Texto(c.Endereco.Complemento));
        Escrever("Bairro", Texto(c.Endereco.Bairro));
    }
    Fim();
}

void TNFSeIniWriter::GerarIniEvento()
{
    const TEvento& e = FNFSe.Servico.Evento;
    Abrir(QStringLiteral("Evento"));
    if (!Opcional(QStringLiteral("do Evento."), !e.xNome.isEmpty() || temData(e.dtIni) || temData(e.dtFim)))
        return;
    Escrever("xNome", Texto(e.xNome));
    Escrever("dtIni", data(e.dtIni));
    Escrever("dtFim", data(e.dtFim));
    Escrever("idAtvEvt", Texto(e.idAtvEvt));
    Escrever("AtividadeEventoOpcao", num(e.infoatividadeeventoopcao));
    Escrever("CEP", Texto(e.Endereco.CEP));
    Escrever("CodigoMunicipio", Texto(e.Endereco.CodigoMunicipio));
    Escrever("xMunicipio", Texto(e.Endereco.xMunicipio));
    Escrever("UF", Texto(e.Endereco.UF));
    Escrever("Logradouro", Texto(e.Endereco.Endereco));
    Escrever("Numero", Texto(e.Endereco.Numero));
    Escrever("Complemento", Texto(e.Endereco.Complemento));
    Escrever("Bairro", Texto(e.Endereco.Bairro));
    Fim();
}

void TNFSeIniWriter::GerarIniInformacoesComplementares()
{
    const TinfoCompl& i = FNFSe.Servico.infoCompl;
    Abrir(QStringLiteral("InformacoesComplementares"));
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
    Escrever("finNFSe", finNFSeToStr(g.finNFSe));
    Escrever("indFinal", indFinalToStr(g.indFinal));
    Escrever("cIndOp", Texto(g.cIndOp));
    Escrever("tpOper", tpOperGovNFSeToStr(g.tpOper));
    Escrever("tpEnteGov", TpEnteGovToStr(g.tpEnteGov));
    Escrever("indDest", indDestToStr(g.indDest));
    Escrever("OperExterior", IndicadorToStr(g.OperExterior));
    Escrever("OperUF", Texto(g.OperUF));
    Escrever("OperxCidade", Texto(g.OperxCidade));
    Escrever("ConsumoPessoal", IndicadorToStr(g.ConsumoPessoal));
    Escrever("IndOpeOne", IndicadorToStr(g.IndOpeOne));
    Escrever("IdLocalIncidencia", IdLocalIncidenciaToStr(g.IdLocalIncidencia));
    Fim();

    EscreverLista(QStringLiteral("gRefNFSe"), 2, g.gRefNFSe,
                  [&](const TgRefNFSeCollectionItem& r) { Escrever("refNFSe", Texto(r.refNFSe)); });

    const TDadosdaPessoa& d = g.dest;
    Abrir(QStringLiteral("Destinatario"));
    if (Opcional(QStringLiteral("do Destinatário."), !d.CNPJCPF.isEmpty() || !d.NIF.isEmpty())) {
        EscreverCampos<TDadosdaPessoa>(d, ini::kPessoaDocumento);
        Escrever("cNaoNIF", NaoNIFToStr(d.cNaoNIF));
        Escrever("RazaoSocial", Texto(d.xNome));
        EscreverCampos<Tender>(d.ender, ini::kLogradouro<Tender>);
        Escrever("UF", Texto(d.ender.UF));
        Escrever("CEP", Texto(d.ender.endNac.CEP));
        Escrever("CodigoMunicipio", num(d.ender.endNac.cMun));
        Escrever("xMunicipio", Texto(d.ender.endExt.xCidade));
        Escrever("CodigoPais", num(d.ender.endExt.cPais));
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
    const TdocumentosCollection& docs = valores.gReeRepRes.documentos;
    EscreverLista(QStringLiteral("Documentos"), 4, docs, [&](const TdocumentosCollectionItem& d) {
        Escrever("tipoChaveDFe", tipoChaveDFeToStr(d.dFeNacional.tipoChaveDFe));
        Escrever("chaveDFe", Texto(d.dFeNacional.ChaveDFe));
        Escrever("cMunDocFiscal", num(d.docFiscalOutro.cMunDocFiscal));
        Escrever("nDocFiscal", Texto(d.docFiscalOutro.nDocFiscal));
        Escrever("xDocFiscal", Texto(d.docFiscalOutro.xDocFiscal));
        Escrever("nDoc", Texto(d.docOutro.nDoc));
        Escrever("xDoc", Texto(d.docOutro.xDoc));
        Escrever("CNPJCPF", Texto(d.fornec.CNPJCPF));
        Escrever("NIF", Texto(d.fornec.NIF));
        Escrever("cNaoNIF", NaoNIFToStr(d.fornec.cNaoNIF));
        Escrever("xNome", Texto(d.fornec.xNome));
        Escrever("dtEmiDoc", data(d.dtEmiDoc));
        Escrever("dtCompDoc", data(d.dtCompDoc));
        Escrever("tpReeRepRes", tpReeRepResToStr(d.tpReeRepRes));
        Escrever("xTpReeRepRes", Texto(d.xTpReeRepRes));
        Escrever("vlrReeRepRes", dec(d.vlrReeRepRes));
    });
    const TgIBSCBS& g = valores.trib.gIBSCBS;
    Abrir(QStringLiteral("gIBSCBS"));
    Escrever("CST", CodigoCSTIBSCBS(g.CST, g.CSTOriginal));
    Escrever("cClassTrib", Texto(g.cClassTrib));
    Escrever("cCredPres", CodigoCCredPres(g.cCredPres, g.cCredPresOriginal));
    Fim();
    Abrir(QStringLiteral("gTribRegular"));
    Escrever("CSTReg", CodigoCSTIBSCBS(g.gTribRegular.CSTReg, g.gTribRegular.CSTRegOriginal));
    Escrever("cClassTribReg", Texto(g.gTribRegular.cClassTribReg));
    Fim();
    Abrir(QStringLiteral("gDif"));
    Escrever("pDifUF", dec(g.gDif.pDifUF));
    Escrever("pDifMun", dec(g.gDif.pDifMun));
    Escrever("pDifCBS", dec(g.gDif.pDifCBS));
    Fim();
}

void TNFSeIniWriter::GerarIniIBSCBSNFSe()
{
    const TIBSCBSNfse& g = FNFSe.infNFSe.IBSCBS;
    Abrir(QStringLiteral("IBSCBSNFSE"));
    Escrever("cLocalidadeIncid", num(g.cLocalidadeIncid));
    Escrever("xLocalidadeIncid", Texto(g.xLocalidadeIncid));
    Escrever("pRedutor", dec(g.pRedutor));
    Fim();
    const TvaloresIBSCBS& v = g.valores;
    Abrir(QStringLiteral("IBSCBSValoresNFSE"));
    Escrever("vBC", dec(v.vBC));
    Escrever("vCalcReeRepRes", dec(v.vCalcReeRepRes));
    Escrever("pIBSUF", dec(v.uf.pIBSUF));
    Escrever("pRedAliqUF", dec(v.uf.pRedAliqUF));
    Escrever("pAliqEfetUF", dec(v.uf.pAliqEfetUF));
    Escrever("pIBSMun", dec(v.mun.pIBSMun));
    Escrever("pRedAliqMun", dec(v.mun.pRedAliqMun));
    Escrever("pAliqEfetMun", dec(v.mun.pAliqEfetMun));
    Escrever("pCBS", dec(v.fed.pCBS));
    Escrever("pRedAliqCBS", dec(v.fed.pRedAliqCBS));
    Escrever("pAliqEfetCBS", dec(v.fed.pAliqEfetCBS));
    Fim();
    const TtotCIBS& t = g.totCIBS;
    Abrir(QStringLiteral("TotCIBS"));
    Escrever("vTotNF", dec(t.vTotNF));
    Abrir(QStringLiteral("gTribRegularNFSe"));
    Escrever("pAliqEfeRegIBSUF", dec(t.gTribRegular.pAliqEfeRegIBSUF));
    Escrever("vTribRegIBSUF", dec(t.gTribRegular.vTribRegIBSUF));
    Escrever("pAliqEfeRegIBSMun", dec(t.gTribRegular.pAliqEfeRegIBSMun));
    Escrever("vTribRegIBSMun", dec(t.gTribRegular.vTribRegIBSMun));
    Escrever("pAliqEfeRegCBS", dec(t.gTribRegular.pAliqEfeRegCBS));
    Escrever("vTribRegCBS", dec(t.gTribRegular.vTribRegCBS));
    Fim();
    Abrir(QStringLiteral("gTribCompraGov"));
    Escrever("pIBSUF", dec(t.gTribCompraGov.pIBSUF));
    Escrever("vIBSUF", dec(t.gTribCompraGov.vIBSUF));
    Escrever("pIBSMun", dec(t.gTribCompraGov.pIBSMun));
    Escrever("vIBSMun", dec(t.gTribCompraGov.vIBSMun));
    Escrever("pCBS", dec(t.gTribCompraGov.pCBS));
    Escrever("vCBS", dec(t.gTribCompraGov.vCBS));
    Fim();
    Abrir(QStringLiteral("TotgIBS"));
    Escrever("vIBSTot", dec(t.gIBS.vIBSTot));
    Escrever("pCredPresIBS", dec(t.gIBS.gIBSCredPres.pCredPresIBS));
    Escrever("vCredPresIBS", dec(t.gIBS.gIBSCredPres.vCredPresIBS));
    Escrever("vDifUF", dec(t.gIBS.gIBSUFTot.vDifUF));
    Escrever("vIBSUF", dec(t.gIBS.gIBSUFTot.vIBSUF));
    Escrever("vDifMun", dec(t.gIBS.gIBSMunTot.vDifMun));
    Escrever("vIBSMun", dec(t.gIBS.gIBSMunTot.vIBSMun));
    Fim();
    Abrir(QStringLiteral("TotgCBS"));
    Escrever("vDifCBS", dec(t.gCBS.vDifCBS));
    Escrever("vCBS", dec(t.gCBS.vCBS));
    Escrever("pCredPresCBS", dec(t.gCBS.gCBSCredPres.pCredPresCBS));
    Escrever("vCredPresCBS", dec(t.gCBS.gCBSCredPres.vCredPresCBS));
    Fim();
    Abrir(QStringLiteral("TotCIBS"));
    Fim();
}

// ---- provider lists, e-mail, carrier, payment ----

void TNFSeIniWriter::GerarIniQuartos()
{
    EscreverLista(QStringLiteral("Quartos"), 3, FNFSe.Quartos,
                  QStringLiteral("Seção Opcional que contem dados dos Quartos - Provedor iiBrasil"),
                  [&](const TQuartoCollectionItem& q) {
                      Escrever("CodigoInternoQuarto", num(q.CodigoInternoQuarto));
                      Escrever("QtdHospedes", num(q.QtdHospedes));
                      Escrever("CheckIn", dataHora(q.CheckIn));
                      Escrever("QtdDiarias", num(q.QtdDiarias));
                      Escrever("ValorDiaria", dec(q.ValorDiaria));
                  });
}

void TNFSeIniWriter::GerarIniDespesas()
{
    EscreverLista(QStringLiteral("Despesas"), 3, FNFSe.Despesa,
                  QStringLiteral("Seção Opcional que contem dados das Despesas - Provedor Infisc (layout próprio)"),
                  [&](const TDespesaCollectionItem& d) {
                      Escrever("nItemDesp", Texto(d.nItemDesp));
                      Escrever("xDesp", Texto(d.xDesp));
                      Escrever("dDesp", dataHora(d.dDesp));
                      Escrever("vDesp", dec(d.vDesp));
                  });
}

void TNFSeIniWriter::GerarIniGenericos()
{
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
        Escrever("Codigo", num(m.Codigo));
        Escrever("Descricao", Texto(m.Descricao));
        Escrever("Aliquota", dec(m.Aliquota));
        Escrever("Valor", dec(m.Valor));
    });
}

void TNFSeIniWriter::GerarIniEmail()
{
    const TemailCollection& lista = FNFSe.email;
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
    if (!Opcional(QStringLiteral("da Transportadora."), !t.xCpfCnpjTrans.trimmed().isEmpty()))
        return;
    Escrever("xNomeTrans", Texto(t.xNomeTrans));
    Escrever("xCpfCnpjTrans", Texto(t.xCpfCnpjTrans));
    Escrever("xInscEstTrans", Texto(t.xInscEstTrans));
    Escrever("xPlacaTrans", Texto(t.xPlacaTrans));
    Escrever("xEndTrans", Texto(t.xEndTrans));
    Escrever("cMunTrans", num(t.cMunTrans));
    Escrever("xMunTrans", Texto(t.xMunTrans));
    Escrever("xUFTrans", Texto(t.xUFTrans));
    Escrever("xPaisTrans", Texto(t.xPaisTrans));
    Escrever("vTipoFreteTrans", FreteToStr(t.vTipoFreteTrans));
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
    EscreverLista(QStringLiteral("Parcelas"), 2, FNFSe.CondicaoPagamento.Parcelas, [&](const TParcelasCollectionItem& p) {
        Escrever("Parcela", Texto(p.Parcela));
        Escrever("DataVencimento", data(p.DataVencimento));
        Escrever("Valor", dec(p.Valor));
        Escrever("Condicao", FpAOwner.CondicaoPagToStr(p.Condicao));
    });
}

} // namespace kiv::fiscal::nfse
