// The general INI form read into the record, and the IBS/CBS sections every INI reader shares.
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/nfse/NFSeIniCampos.h"
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/ini/LocalTextFile.h"

#include <QStringDecoder>

#include <span>

namespace kiv::fiscal::nfse {

using platform::IniFile;

namespace {

// The keys of one section, with the defaults of the form.
struct Secao {
    const IniFile& ini;
    QString nome;
    [[nodiscard]] bool existe() const { return ini.sectionExists(nome); }
    [[nodiscard]] bool tem(const char* chave) const { return ini.valueExists(nome, QString::fromLatin1(chave)); }
    [[nodiscard]] QString t(const char* chave, const QString& padrao = {}) const
    {
        return ini.readString(nome, QString::fromLatin1(chave), padrao);
    }
    [[nodiscard]] QString t(const char* chave, const char* padrao) const { return t(chave, QString::fromLatin1(padrao)); }
    [[nodiscard]] int i(const char* chave, int padrao = 0) const
    {
        return ini.readInteger(nome, QString::fromLatin1(chave), padrao);
    }
    [[nodiscard]] Decimal d(const char* chave) const { return ini::LerDecimal(ini, nome, QString::fromLatin1(chave)); }
    [[nodiscard]] bool b(const char* chave, bool padrao) const
    {
        return ini.readBool(nome, QString::fromLatin1(chave), padrao);
    }
    // Tolerant date, read only when the key holds something; otherwise the field keeps its value.
    void dataSeHouver(const char* chave, QDateTime& campo) const
    {
        const QString v = t(chave);
        if (!v.isEmpty())
            campo = ini::DataTolerante(v);
    }
    [[nodiscard]] QDateTime estrita(const char* chave, const QDateTime& padrao = {}) const
    {
        return ini::LerDataEstrita(ini, nome, QString::fromLatin1(chave), padrao);
    }
};

// The keys of the rows into their fields, as the form's writer wrote them.
template <class R, class Dono>
void lerCampos(const Secao& s, R& alvo, std::span<const ini::CampoIni<R>> campos, Dono& dono)
{
    bool ok = false;
    for (const ini::CampoIni<R>& c : campos)
        std::visit(
            [&](auto m) {
                auto& v = alvo.*m;
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>)
                    v = s.t(c.chave);
                else if constexpr (std::is_same_v<T, Decimal>)
                    v = s.d(c.chave);
                else if constexpr (std::is_same_v<T, int>)
                    v = s.i(c.chave);
                else
                    v = dono.StrToSimNao(ok, s.t(c.chave));
            },
            c.campo);
}

QString indice(int i, int largura) { return QStringLiteral("%1").arg(i, largura, 10, QLatin1Char('0')).left(largura); }

// The last index of each width; a list read past it would meet its first sections again and never end.
int ultimoIndice(int largura) { return largura == 4 ? 1000 : largura == 3 ? 999 : largura == 2 ? 99 : 9; }

int numeroOuZero(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

bool fimDeLista(const QString& v) { return v.isEmpty() || v == u"FIM"; }

// A district written as UTF-8 and read through the code page comes back as what was meant.
QString redecodificar(const QString& texto)
{
    const QByteArray bytes = platform::encodeLocalText(texto, platform::TextEncoding::Windows1252);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString r = utf8(bytes);
    if (utf8.hasError() || r.isEmpty())
        return texto;
    return r;
}

} // namespace

bool TNFSeRClass::LerIni()
{
    const IniFile ini = CarregarIni();
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    const QString tipo = ini.readString(u"IdentificacaoNFSe", u"TipoXML");
    if (tipo.isEmpty() || tipo == u"RPS")
        LerIniRps(ini);
    else
        LerIniNFSe(ini);
    return true;
}

bool TNFSeRClass::LerIniNFSe(const IniFile&) { return false; }

void TNFSeRClass::LerIniDadosPrestador(const IniFile& Ini)
{
    const Secao r{Ini, QStringLiteral("DadosPrestador")};
    if (!r.existe())
        return;
    TDadosPrestador& p = FNFSe.Prestador;
    TEndereco& e = p.Endereco;
    const std::pair<const char*, QString*> campos[] = {
        {"RazaoSocial", &p.RazaoSocial}, {"NomeFantasia", &p.NomeFantasia}, {"TipoLogradouro", &e.TipoLogradouro},
        {"Logradouro", &e.Endereco},     {"Numero", &e.Numero},             {"Complemento", &e.Complemento},
        {"CodigoMunicipio", &e.CodigoMunicipio}, {"xMunicipio", &e.xMunicipio}, {"UF", &e.UF},
        {"xPais", &e.xPais},             {"CEP", &e.CEP},                   {"Telefone", &p.Contato.Telefone},
        {"Email", &p.Contato.Email}};
    for (const auto& [chave, campo] : campos)
        *campo = r.t(chave);
    e.Bairro = redecodificar(r.t("Bairro"));
    e.CodigoPais = Ini.readInteger(u"DadosPrestador", u"CodigoPais", 0);
    if (const QString cnpj = r.t("CNPJ"); !cnpj.isEmpty())
        p.IdentificacaoPrestador.CpfCnpj = cnpj;
    if (const QString im = r.t("InscricaoMunicipal"); !im.isEmpty())
        p.IdentificacaoPrestador.InscricaoMunicipal = im;
}

void TNFSeRClass::LerIniQuartos(const IniFile& Ini)
{
    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Quartos") + indice(i, 3)};
        const QString codigo = r.t("CodigoInternoQuarto");
        if (fimDeLista(codigo))
            break;
        TQuartoCollectionItem& q = FNFSe.Quartos.New();
        q.CodigoInternoQuarto = numeroOuZero(codigo);
        q.QtdHospedes = r.i("QtdHospedes");
        q.CheckIn = r.estrita("CheckIn");
        q.QtdDiarias = r.i("QtdDiarias");
        q.ValorDiaria = r.d("ValorDiaria");
    }
}

bool TNFSeRClass::LerIniRps(const IniFile& Ini)
{
    TNFSe& n = FNFSe;
    bool ok = false;
    const auto quebras = [this](QString s) {
        if (!FpQuebradeLinha.isEmpty())
            s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
        return s;
    };

    if (const Secao r{Ini, QStringLiteral("IdentificacaoNFSe")}; r.existe()) {
        n.Numero = r.t("Numero");
        n.cNFSe = GerarCodigoNumerico(numeroOuZero(n.Numero));
        n.NumeroLote = r.t("NumeroLote");
        n.ModeloNFSe = r.t("ModeloNFSe");
        n.refNF = r.t("refNF");
        n.TipoEmissao = StrToTipoEmissao(ok, r.t("TipoEmissao", "N"));
        n.Canhoto = StrToCanhoto(ok, r.t("Canhoto", "0"));
        n.EmpreitadaGlobal = StrToEmpreitadaGlobal(ok, r.t("EmpreitadaGlobal", "2"));
        n.CodigoVerificacao = r.t("CodigoVerificacao");
        n.SituacaoNfse = StrToStatusNFSe(ok, r.t("StatusNFSe"));
        n.InfID.ID = r.t("ID");
        n.NfseSubstituida = r.t("NfseSubstituida");
        n.NfseSubstituidora = r.t("NfseSubstituidora");
        n.ValorCredito = r.d("ValorCredito");
        n.ChaveAcesso = r.t("ChaveAcesso");
        n.Link = r.t("Link");
        n.DescricaoCodigoTributacaoMunicipio = r.t("DescricaoCodigoTributacaoMunicipio");
        n.Assinatura = r.t("Assinatura");
        n.Transacao = FpAOwner.StrToSimNao(ok, r.t("Transacao", "1"));
    }

    if (const Secao r{Ini, QStringLiteral("IdentificacaoRps")}; r.existe()) {
        n.SituacaoTrib = FpAOwner.StrToSituacaoTrib(ok, r.t("SituacaoTrib", "tp"));
        if (const QString v = r.t("TipoTributacaoRPS", "FIM"); v != u"FIM")
            n.TipoTributacaoRPS = FpAOwner.StrToTipoTributacaoRPS(ok, v);
        n.Situacao = r.i("Situacao");
        n.Producao = FpAOwner.StrToSimNao(ok, r.t("Producao", "1"));
        n.StatusRps = FpAOwner.StrToStatusRPS(ok, r.t("Status", "1"));
        n.OutrasInformacoes = quebras(r.t("OutrasInformacoes"));
        n.SeriePrestacao = r.t("SeriePrestacao");
        n.IdentificacaoRemessa = r.t("IdentificacaoRemessa");
        n.IdentificacaoRps.Numero = r.t("Numero", "0");
        n.IdentificacaoRps.Serie = r.t("Serie", "0");
        n.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, r.t("Tipo", "1"));
        r.dataSeHouver("DataEmissao", n.DataEmissao);
        r.dataSeHouver("Competencia", n.Competencia);
        if (r.t("DataEmissaoRps").isEmpty())
            n.DataEmissaoRps = n.DataEmissao;
        else
            r.dataSeHouver("DataEmissaoRps", n.DataEmissaoRps);
        r.dataSeHouver("Vencimento", n.Vencimento);
        r.dataSeHouver("DataPagamento", n.DataPagamento);
        r.dataSeHouver("dhRecebimento", n.dhRecebimento);
        r.dataSeHouver("DataFatoGerador", n.DataFatoGerador);
        n.NaturezaOperacao = StrToNaturezaOperacao(ok, r.t("NaturezaOperacao", "0"));
        n.PercentualCargaTributaria = r.d("PercentualCargaTributaria");
        n.ValorCargaTributaria = r.d("ValorCargaTributaria");
        n.PercentualCargaTributariaMunicipal = r.d("PercentualCargaTributariaMunicipal");
        n.ValorCargaTributariaMunicipal = r.d("ValorCargaTributariaMunicipal");
        n.PercentualCargaTributariaEstadual = r.d("PercentualCargaTributariaEstadual");
        n.ValorCargaTributariaEstadual = r.d("ValorCargaTributariaEstadual");
        n.RegRec = StrToRegRec(ok, r.t("RegRec"));
        n.FrmRec = StrToFrmRec(ok, r.t("FrmRec"));
        n.InformacoesComplementares = r.t("InformacoesComplementares");
        n.EqptoRecibo = r.t("EqptoRecibo");
        n.TipoRecolhimento = r.t("TipoRecolhimento");
        n.TipoNota = r.i("TipoNota");
        n.SiglaUF = r.t("SiglaUF");
        n.EspecieDocumento = r.i("EspecieDocumento");
        n.SerieTalonario = r.i("SerieTalonario");
        n.FormaPagamento = r.i("FormaPagamento");
        n.NumeroParcelas = r.i("NumeroParcelas");
        n.id_sis_legado = r.i("id_sis_legado");
        n.DeducaoMateriais = FpAOwner.StrToSimNao(ok, r.t("DeducaoMateriais"));
        n.verAplic = r.t("verAplic", "ZUDaNFSeX-1.00");
    }

    if (const Secao r{Ini, QStringLiteral("RpsSubstituido")}; r.existe()) {
        n.RpsSubstituido.Numero = r.t("Numero");
        n.RpsSubstituido.Serie = r.t("Serie");
        n.RpsSubstituido.Tipo = FpAOwner.StrToTipoRPS(ok, r.t("Tipo", "1"));
    }

    if (const Secao r{Ini, QStringLiteral("NFSeCancelamento")}; r.existe()) {
        TIdentificacaoNfse& id = n.NfseCancelamento.Pedido.IdentificacaoNfse;
        n.MotivoCancelamento = r.t("MotivoCancelamento");
        n.JustificativaCancelamento = r.t("JustificativaCancelamento");
        n.CodigoCancelamento = r.t("CodigoCancelamento");
        id.Numero = r.t("NumeroNFSe");
        id.Cnpj = r.t("CNPJ");
        id.InscricaoMunicipal = r.t("InscricaoMunicipal");
        id.CodigoMunicipio = r.t("CodigoMunicipio");
        n.NfseCancelamento.Pedido.CodigoCancelamento = r.t("CodCancel");
        n.NfseCancelamento.Sucesso = r.b("Sucesso", true);
        n.NfseCancelamento.DataHora = r.estrita("DataHora");
    }

    if (const Secao r{Ini, QStringLiteral("Prestador")}; r.existe()) {
        TDadosPrestador& p = n.Prestador;
        TIdentificacao& id = p.IdentificacaoPrestador;
        n.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, r.t("Regime", "0"));
        n.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, r.t("OptanteSN", "1"));
        n.OptanteSN = StrToOptanteSN(ok, r.t("opSimpNac", "2"));
        n.OptanteMEISimei = FpAOwner.StrToSimNao(ok, r.t("OptanteMEISimei"));
        n.DataOptanteSimplesNacional = r.estrita("DataOptanteSimplesNacional");
        n.IncentivadorCultural = FpAOwner.StrToSimNao(ok, r.t("IncentivadorCultural", "1"));
        if (const QString v = r.t("RegimeApuracaoSN"); !v.isEmpty())
            n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, v);
        id.CpfCnpj = r.t("CNPJ");
        id.InscricaoMunicipal = r.t("InscricaoMunicipal");
        id.InscricaoEstadual = r.t("InscricaoEstadual");
        id.Nif = r.t("NIF");
        id.cNaoNIF = StrToNaoNIF(ok, r.t("cNaoNIF", "0"));
        id.CAEPF = r.t("CAEPF");
        id.Tipo = FpAOwner.StrToTipoPessoa(ok, r.t("TipoPessoa"));
        p.cUF = SiglaUFToCodigo(r.t("UF", "SP"));
        p.crc = r.t("crc");
        p.crc_estado = r.t("crc_estado");
        p.RazaoSocial = r.t("RazaoSocial");
        p.NomeFantasia = r.t("NomeFantasia");
        p.Endereco.TipoLogradouro = r.t("TipoLogradouro");
        lerCampos<TEndereco>(r, p.Endereco, ini::kEndereco, FpAOwner);
        p.Endereco.Bairro = redecodificar(r.t("Bairro"));
        p.Contato.DDD = r.t("DDD");
        p.Contato.Telefone = r.t("Telefone");
        p.Contato.Email = r.t("Email");
        p.Contato.xSite = r.t("xSite");
        p.Anexo = r.t("Anexo");
        p.ValorReceitaBruta = r.d("ValorReceitaBruta");
        p.DataInicioAtividade = ini::DataTolerante(r.t("DataInicioAtividade"));
    }

    if (const Secao r{Ini, QStringLiteral("Tomador")}; r.existe()) {
        TDadosTomador& t = n.Tomador;
        TIdentificacao& id = t.IdentificacaoTomador;
        id.Tipo = FpAOwner.StrToTipoPessoa(ok, r.t("Tipo", "1"));
        id.CpfCnpj = r.t("CNPJCPF");
        id.InscricaoMunicipal = r.t("InscricaoMunicipal");
        id.InscricaoEstadual = r.t("InscricaoEstadual");
        id.Nif = r.t("NIF");
        id.cNaoNIF = StrToNaoNIF(ok, r.t("cNaoNIF", "0"));
        id.CAEPF = r.t("CAEPF");
        id.DocEstrangeiro = r.t("DocEstrangeiro");
        t.RazaoSocial = r.t("RazaoSocial");
        t.NomeFantasia = r.t("NomeFantasia");
        t.Endereco.EnderecoInformado = FpAOwner.StrToSimNaoOpc(ok, r.t("EnderecoInformado"));
        t.Endereco.TipoLogradouro = r.t("TipoLogradouro");
        lerCampos<TEndereco>(r, t.Endereco, ini::kEndereco, FpAOwner);
        t.Endereco.PontoReferencia = r.t("PontoReferencia");
        t.Endereco.Bairro = r.t("Bairro");
        t.Endereco.TipoBairro = r.t("TipoBairro");
        t.Contato.DDD = r.t("DDD");
        t.Contato.TipoTelefone = r.t("TipoTelefone");
        t.Contato.Telefone = r.t("Telefone");
        t.Contato.Email = r.t("Email");
        t.AtualizaTomador = FpAOwner.StrToSimNao(ok, r.t("AtualizaTomador", "1"));
        t.TomadorExterior = FpAOwner.StrToSimNao(ok, r.t("TomadorExterior", "2"));
    }

    if (const Secao r{Ini, QStringLiteral("Intermediario")}; r.existe()) {
        TDadosIntermediario& m = n.Intermediario;
        m.Identificacao.CpfCnpj = r.t("CNPJCPF");
        m.Identificacao.InscricaoMunicipal = r.t("InscricaoMunicipal");
        m.Identificacao.Nif = r.t("NIF");
        m.Identificacao.cNaoNIF = StrToNaoNIF(ok, r.t("cNaoNIF", "0"));
        m.Identificacao.CAEPF = r.t("CAEPF");
        m.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, r.t("IssRetido"));
        m.RazaoSocial = r.t("RazaoSocial");
        m.Endereco.CodigoMunicipio = r.t("CodigoMunicipio");
        m.Endereco.CEP = r.t("CEP");
        m.Endereco.CodigoPais = r.i("CodigoPais");
        m.Endereco.xMunicipio = r.t("xMunicipio");
        m.Endereco.UF = r.t("UF");
        m.Endereco.Endereco = r.t("Logradouro");
        m.Endereco.Numero = r.t("Numero");
        m.Endereco.Complemento = r.t("Complemento");
        m.Endereco.Bairro = r.t("Bairro");
        m.Contato.Telefone = r.t("Telefone");
        m.Contato.Email = r.t("Email");
    }

    if (const Secao r{Ini, QStringLiteral("Transportadora")}; r.existe()) {
        TDadosTransportadora& t = n.Transportadora;
        t.xNomeTrans = r.t("xNomeTrans");
        t.xCpfCnpjTrans = r.t("xCpfCnpjTrans");
        t.xInscEstTrans = r.t("xInscEstTrans");
        t.xPlacaTrans = r.t("xPlacaTrans");
        t.xEndTrans = r.t("xEndTrans");
        t.cMunTrans = r.i("cMunTrans");
        t.xMunTrans = r.t("xMunTrans");
        t.xUFTrans = r.t("xUFTrans");
        t.xPaisTrans = r.t("xPaisTrans");
        t.vTipoFreteTrans = StrToFrete(ok, r.t("vTipoFreteTrans"));
    }

    const auto enderecoLocal = [](const Secao& r, TEndereco& e) {
        e.CEP = r.t("CEP");
        e.xMunicipio = r.t("xMunicipio");
        e.CodigoMunicipio = r.t("CodigoMunicipio");
        e.UF = r.t("UF");
        e.Endereco = r.t("Logradouro");
        e.Numero = r.t("Numero");
        e.Complemento = r.t("Complemento");
        e.Bairro = r.t("Bairro");
    };

    if (const Secao r{Ini, QStringLiteral("ConstrucaoCivil")}; r.existe()) {
        TDadosConstrucaoCivil& c = n.ConstrucaoCivil;
        c.CodigoObra = r.t("CodigoObra");
        c.Art = r.t("Art");
        c.inscImobFisc = r.t("inscImobFisc");
        c.nCei = r.t("nCei");
        c.nProj = r.t("nProj");
        c.nMatri = r.t("nMatri");
        c.nNumeroEncapsulamento = r.t("nNumeroEncapsulamento");
        c.Cib = r.i("Cib");
        c.infobrasopcao = r.i("ObrasOpcao");
        enderecoLocal(r, c.Endereco);
    }

    TDadosServico& s = n.Servico;
    if (const Secao r{Ini, QStringLiteral("Servico")}; r.existe()) {
        s.ItemListaServico = r.t("ItemListaServico");
        s.xItemListaServico = r.t("xItemListaServico");
        s.CodigoCnae = r.t("CodigoCnae");
        s.CodigoServicoNacional = r.t("CodigoServicoNacional");
        s.CodigoTributacaoMunicipio = r.t("CodigoTributacaoMunicipio");
        s.xCodigoTributacaoMunicipio = r.t("xCodigoTributacaoMunicipio");
        s.Discriminacao = quebras(r.t("Discriminacao"));
        s.Descricao = quebras(r.t("Descricao"));
        s.CodigoMunicipio = r.t("CodigoMunicipio");
        s.CodigoPais = r.i("CodigoPais");
        s.xPais = r.t("xPais");
        s.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, r.t("ExigibilidadeISS", "1"));
        s.IdentifNaoExigibilidade = r.t("IdentifNaoExigibilidade");
        s.MunicipioIncidencia = r.i("MunicipioIncidencia");
        s.xMunicipioIncidencia = r.t("xMunicipioIncidencia");
        s.NumeroProcesso = r.t("NumeroProcesso");
        s.MunicipioPrestacaoServico = r.t("MunicipioPrestacaoServico");
        // Steers the printed form of this provider from here on: it shows the place of service only when given.
        FpAOwner.ConfigGeral().ImprimirLocalPrestServ = !s.MunicipioPrestacaoServico.trimmed().isEmpty();
        s.UFPrestacao = r.t("UFPrestacao");
        s.ResponsavelRetencao = FpAOwner.StrToResponsavelRetencao(ok, r.t("ResponsavelRetencao"));
        s.TipoLancamento = StrToTipoLancamento(ok, r.t("TipoLancamento", "P"));
        s.Operacao = StrToOperacao(ok, r.t("Operacao"));
        s.Tributacao = FpAOwner.StrToTributacao(ok, r.t("Tributacao"));
        s.ValorTotalRecebido = r.d("ValorTotalRecebido");
        s.ValorCargaTributaria = r.d("ValorCargaTributaria");
        s.PercentualCargaTributaria = r.d("PercentualCargaTributaria");
        s.FonteCargaTributaria = r.t("FonteCargaTributaria");
        s.CodigoNBS = r.t("CodigoNBS");
        s.CodigoInterContr = r.t("CodigoInterContr");
        n.infNFSe.xNBS = r.t("xNBS");
        s.CFPS = r.t("CFPS");
        s.Endereco.Bairro = r.t("Bairro");
        s.Endereco.CEP = r.t("CEP");
        s.Endereco.xMunicipio = r.t("xMunicipio");
        s.Endereco.Complemento = r.t("Complemento");
        s.Endereco.Endereco = r.t("Logradouro");
        s.Endereco.Numero = r.t("Numero");
        s.Endereco.xPais = r.t("xPais");
        s.Endereco.UF = r.t("UF");
        s.LocalPrestacao = StrToLocalPrestacao(ok, r.t("LocalPrestacao", "1"));
        s.PrestadoEmViasPublicas = r.b("PrestadoEmViasPublicas", true);
        s.InfAdicional = r.t("InfAdicional");
        s.xFormaPagamento = r.t("xFormaPagamento");
        s.cClassTrib = r.t("cClassTrib");
        s.INDOP = r.t("INDOP");
        s.CodigoNCM = r.t("CodigoNCM");
    }

    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Deducoes") + indice(i, 3)};
        const QString valor = r.t("ValorDeduzir");
        if (fimDeLista(valor))
            break;
        TDeducaoCollectionItem& d = s.Deducao.New();
        d.DeducaoPor = FpAOwner.StrToDeducaoPor(ok, r.t("DeducaoPor"));
        d.TipoDeducao = FpAOwner.StrToTipoDeducao(ok, r.t("TipoDeducao"));
        d.CpfCnpjReferencia = r.t("CpfCnpjReferencia");
        d.NumeroNFReferencia = r.t("NumeroNFReferencia");
        d.ValorTotalReferencia = r.d("ValorTotalReferencia");
        d.PercentualDeduzir = r.d("PercentualDeduzir");
        d.ValorDeduzir = ini::DecimalTolerante(valor);
    }

    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Impostos") + indice(i, 3)};
        if (fimDeLista(r.t("Valor")))
            break;
        TImpostoCollectionItem& m = s.Imposto.New();
        m.Codigo = r.i("Codigo");
        m.Descricao = r.t("Descricao");
        m.Aliquota = r.d("Aliquota");
        m.Valor = r.d("Valor");
    }

    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Despesas") + indice(i, 3)};
        if (fimDeLista(r.t("vDesp")))
            break;
        TDespesaCollectionItem& d = n.Despesa.New();
        d.nItemDesp = r.t("nItemDesp");
        d.xDesp = r.t("xDesp");
        d.dDesp = r.estrita("dDesp");
        d.vDesp = r.d("vDesp");
    }

    for (int i = 1; i <= ultimoIndice(1); ++i) {
        const Secao r{Ini, QStringLiteral("Genericos") + indice(i, 1)};
        if (!r.existe())
            break;
        TGenericosCollectionItem& g = n.Genericos.New();
        g.Titulo = r.t("Titulo");
        g.Descricao = r.t("Descricao");
    }

    LerIniQuartos(Ini);

    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Itens") + indice(i, 3)};
        const QString descricao = r.t("Descricao", "FIM");
        if (descricao == u"FIM")
            break;
        TItemServicoCollectionItem& it = s.ItemServico.New();
        it.Descricao = quebras(descricao);
        it.ItemListaServico = r.t("ItemListaServico");
        it.xItemListaServico = r.t("xItemListaServico");
        it.CodServ = r.t("CodServico");
        it.CodLCServ = r.t("codLCServico");
        it.CodigoCnae = r.t("CodigoCnae", r.t("idCnae"));
        it.idCnae = it.CodigoCnae;
        it.TipoUnidade = StrToUnidade(ok, r.t("TipoUnidade", "2"));
        it.Unidade = r.t("Unidade");
        lerCampos<ini::ItemIni>(r, it, ini::kItemValores, FpAOwner);
        it.ValorRecebido = ini::DecimalTolerante(r.t("ValorRecebido", r.t("ValorTotalRecebido")));
        it.ValorTotal = ini::DecimalTolerante(r.t("ValorTotal", r.t("ValorServicos")));
        it.Tributavel = FpAOwner.StrToSimNao(ok, r.t("Tributavel", "1"));
        it.CodMunPrestacao = r.tem("CodigoMunicipio") ? r.t("CodigoMunicipio") : r.t("CodMunPrestacao");
        it.CodigoMunicipio = numeroOuZero(it.CodMunPrestacao);
        it.CodigoPais = r.i("CodigoPais");
        it.CodigoTributacaoMunicipio = r.t("CodigoTributacaoMunicipio");
        it.CodigoNBS = r.t("CodigoNBS");
        it.xNBS = r.t("xNBS");
        it.CodigoInterContr = r.t("CodigoInterContr");
        it.ResponsavelRetencao = FpAOwner.StrToResponsavelRetencao(ok, r.t("ResponsavelRetencao"));
        it.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, r.t("ExigibilidadeISS", "1"));
        lerCampos<ini::ItemIni>(r, it, ini::kItemTributacao, FpAOwner);
        it.TribMunPrestador = FpAOwner.StrToSimNao(ok, r.t("TribMunPrestador", "1"));
        it.SituacaoTributaria = r.i("SituacaoTributaria");
        it.ValorISSRetido = r.d("ValorISSRetido");
        it.ValorTributavel = r.d("ValorTributavel");
        it.CodCNO = r.t("CodCNO");
        it.totalAproxTribServ = r.d("TotalAproxTribServ");
        it.xCodigoTributacaoMunicipio = r.t("xCodigoTributacaoMunicipio");
        it.IdentifNaoExigibilidade = r.t("IdentifNaoExigibilidade");
        it.TipoLancamento = StrToTipoLancamento(ok, r.t("TipoLancamento", "N"));
        it.Operacao = StrToOperacao(ok, r.t("Operacao", "1"));
        it.Tributacao = FpAOwner.StrToTributacao(ok, r.t("Tributacao"));
        it.CFPS = r.t("CFPS");
        it.PercentualCargaTributaria = r.d("PercentualCargaTributaria");
        it.ValorCargaTributaria = r.d("ValorCargaTributaria");
        it.FonteCargaTributaria = r.t("FonteCargaTributaria");
        it.PrestadoEmViasPublicas = r.b("PrestadoEmViasPublicas", false);
        it.LocalPrestacao = StrToLocalPrestacao(ok, r.t("LocalPrestacao", "1"));
        it.xFormaPagamento = r.t("xFormaPagamento");
        it.cClassTrib = r.t("cClassTrib");
        it.INDOP = r.t("INDOP");
        it.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, r.t("ISSRetido"));
        it.OutrasRetencoes = ini::DecimalTolerante(r.t("OutrasRetencoes", r.t("ValorOutrasRetencoes")));
        lerCampos<ini::ItemIni>(r, it, ini::kItemFinais, FpAOwner);
        it.AliqIBS = r.d("AliqIBS");
        it.AliqCBS = r.d("AliqCBS");
        if (const Secao ded{Ini, QStringLiteral("Deducoes") + indice(i, 3)}; ded.existe()) {
            TDadosDeducao& d = it.DadosDeducao;
            d.TipoDeducao = FpAOwner.StrToTipoDeducao(ok, ded.t("TipoDeducao"));
            d.CpfCnpj = ded.t("CpfCnpj");
            d.NumeroNotaFiscalReferencia = ded.t("NumeroNotaFiscalReferencia");
            d.ValorTotalNotaFiscal = ded.d("ValorTotalNotaFiscal");
            d.PercentualADeduzir = ded.d("PercentualADeduzir");
            d.ValorADeduzir = ded.d("ValorADeduzir");
        }
    }

    TValores& v = s.Valores;
    if (const Secao r{Ini, QStringLiteral("Valores")}; r.existe()) {
        v.ValorServicos = r.d("ValorServicos");
        v.ValorDeducoes = r.d("ValorDeducoes");
        v.AliquotaDeducoes = r.d("AliquotaDeducoes");
        v.JustificativaDeducao = r.t("JustificativaDeducao");
        v.BaseCalculoPisCofins = r.d("BaseCalculoPISCOFINS");
        v.ValorPis = r.d("ValorPis");
        v.AliquotaPis = r.d("AliquotaPis");
        v.RetidoPis = FpAOwner.StrToSimNao(ok, r.t("RetidoPis"));
        v.ValorCofins = r.d("ValorCofins");
        v.AliquotaCofins = r.d("AliquotaCofins");
        v.RetidoCofins = FpAOwner.StrToSimNao(ok, r.t("RetidoCofins"));
        v.ValorInss = r.d("ValorInss");
        v.AliquotaInss = r.d("AliquotaInss");
        v.RetidoInss = FpAOwner.StrToSimNao(ok, r.t("RetidoInss"));
        v.ValorIr = r.d("ValorIr");
        v.AliquotaIr = r.d("AliquotaIr");
        v.RetidoIr = FpAOwner.StrToSimNao(ok, r.t("RetidoIr"));
        v.ValorCsll = r.d("ValorCsll");
        v.AliquotaCsll = r.d("AliquotaCsll");
        v.RetidoCsll = FpAOwner.StrToSimNao(ok, r.t("RetidoCsll"));
        v.AliquotaCpp = r.d("AliquotaCpp");
        v.ValorCpp = r.d("ValorCpp");
        v.RetidoCpp = FpAOwner.StrToSimNao(ok, r.t("RetidoCpp"));
        v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, r.t("ISSRetido", "0"));
        v.valorOutrasRetencoes = r.d("valorOutrasRetencoes");
        v.OutrasRetencoes = r.d("OutrasRetencoes");
        v.DescricaoOutrasRetencoes = r.t("DescricaoOutrasRetencoes");
        v.DescontoIncondicionado = r.d("DescontoIncondicionado");
        v.DescontoCondicionado = r.d("DescontoCondicionado");
        v.OutrosDescontos = r.d("OutrosDescontos");
        v.ValorRepasse = r.d("ValorRepasse");
        v.BaseCalculo = r.d("BaseCalculo");
        v.Aliquota = r.d("Aliquota");
        v.AliquotaSN = r.d("AliquotaSN");
        v.ValorIss = r.d("ValorIss");
        v.ValorIssRetido = r.d("ValorIssRetido");
        v.ValorLiquidoNfse = r.d("ValorLiquidoNfse");
        v.ValorTotalNotaFiscal = r.d("ValorTotalNotaFiscal");
        if (v.ValorTotalNotaFiscal == Decimal())
            v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        v.ValorTotalTributos = r.d("ValorTotalTributos");
        v.IrrfIndenizacao = r.d("IrrfIndenizacao");
        v.RetencoesFederais = r.d("RetencoesFederais");
        v.ValorRecebido = r.d("ValorRecebido");
        v.totalAproxTrib = r.d("totalAproxTrib");
        v.dsImpostos = r.t("dsImpostos");
        v.ValorIPI = r.d("ValorIPI");
        v.ValorInicialCobrado = r.d("ValorInicialCobrado");
        v.ValorFinalCobrado = r.d("ValorFinalCobrado");
        v.CSTPis = StrToNFSeCSTPis(ok, r.t("CSTPis"));
        v.tpRetPisCofins = StrTotpRetPisCofins(ok, r.t("tpRetPisCofins"));
    }

    if (const Secao r{Ini, QStringLiteral("ValoresNFSe")}; r.existe()) {
        n.ValoresNfse.BaseCalculo = r.d("BaseCalculo");
        n.ValoresNfse.Aliquota = r.d("Aliquota");
        n.ValoresNfse.ValorLiquidoNfse = r.d("ValorLiquidoNfse");
        n.ValoresNfse.ValorIss = r.d("ValorIss");
    }

    if (const Secao r{Ini, QStringLiteral("CondicaoPagamento")}; r.existe()) {
        TCondicaoPagamento& c = n.CondicaoPagamento;
        c.QtdParcela = r.i("QtdParcela");
        c.Condicao = FpAOwner.StrToCondicaoPag(ok, r.t("Condicao", "A_VISTA"));
        c.DataVencimento = r.estrita("DataVencimento", Agora());
        c.InstrucaoPagamento = r.t("InstrucaoPagamento");
        c.CodigoVencimento = r.i("CodigoVencimento");
    }

    if (const Secao r{Ini, QStringLiteral("OrgaoGerador")}; r.existe()) {
        n.OrgaoGerador.CodigoMunicipio = r.t("CodigoMunicipio");
        n.OrgaoGerador.Uf = r.t("UF");
    }

    for (int i = 1; i <= ultimoIndice(2); ++i) {
        const Secao r{Ini, QStringLiteral("Parcelas") + indice(i, 2)};
        const QString parcela = r.t("Parcela", "FIM");
        if (parcela == u"FIM")
            break;
        TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
        p.Parcela = parcela;
        p.DataVencimento = r.estrita("DataVencimento", Agora());
        p.Valor = r.d("Valor");
        p.Condicao = FpAOwner.StrToCondicaoPag(ok, r.t("Condicao"));
    }

    if (const Secao r{Ini, QStringLiteral("ComercioExterior")}; r.existe()) {
        TComExterior& c = s.comExt;
        c.mdPrestacao = StrTomdPrestacao(ok, r.t("mdPrestacao"));
        c.vincPrest = StrTovincPrest(ok, r.t("vincPrest"));
        c.tpMoeda = r.i("tpMoeda");
        c.vServMoeda = Decimal::tryParse(r.t("vServMoeda"), QLatin1Char(',')).value_or(Decimal());
        c.mecAFComexP = StrTomecAFComexP(ok, r.t("mecAFComexP"));
        c.mecAFComexT = StrTomecAFComexT(ok, r.t("mecAFComexT"));
        c.movTempBens = StrToMovTempBens(ok, r.t("movTempBens"));
        c.nDI = r.t("nDI");
        c.nRE = r.t("nRE");
        c.mdic = r.i("mdic");
    }

    if (const Secao r{Ini, QStringLiteral("Evento")}; r.existe()) {
        TEvento& e = s.Evento;
        e.xNome = r.t("xNome");
        e.dtIni = r.estrita("dtIni");
        e.dtFim = r.estrita("dtFim");
        e.idAtvEvt = r.t("idAtvEvt");
        e.infoatividadeeventoopcao = r.i("AtividadeEventoOpcao");
        enderecoLocal(r, e.Endereco);
    }

    if (const Secao r{Ini, QStringLiteral("tribFederal")}; r.existe()) {
        TtribFed& t = v.tribFed;
        t.CST = StrToCST(ok, r.t("CST"));
        t.vBCPisCofins = r.d("vBCPisCofins");
        t.pAliqPis = r.d("pAliqPis");
        t.pAliqCofins = r.d("pAliqCofins");
        t.vPis = r.d("vPis");
        t.vCofins = r.d("vCofins");
        t.tpRetPisCofins = StrTotpRetPisCofins(ok, r.t("tpRetPisCofins"));
        t.vRetCP = r.d("vRetCP");
        t.vRetIRRF = r.d("vRetIRRF");
        t.vRetCSLL = r.d("vRetCSLL");
        t.vBCPIRRF = r.d("vBCPIRRF");
        t.vBCCSLL = r.d("vBCCSLL");
        t.vBCPCP = r.d("vBCPCP");
        v.CSTPis = StrToNFSeCSTPis(ok, r.t("CST"));
        v.BaseCalculoPisCofins = t.vBCPisCofins;
        v.AliquotaPis = t.pAliqPis;
        v.AliquotaCofins = t.pAliqCofins;
        v.tpRetPisCofins = t.tpRetPisCofins;
    }

    if (const Secao r{Ini, QStringLiteral("totTrib")}; r.existe()) {
        TtotTrib& t = v.totTrib;
        t.pTotTribFed = r.d("pTotTribFed");
        t.pTotTribEst = r.d("pTotTribEst");
        t.pTotTribMun = r.d("pTotTribMun");
        t.vTotTribFed = r.d("vTotTribFed");
        t.vTotTribEst = r.d("vTotTribEst");
        t.vTotTribMun = r.d("vTotTribMun");
    }

    LerIniIBSCBSDPS(Ini, n.IBSCBS);
    LerIniIBSCBSNFSe(Ini, n.infNFSe.IBSCBS);
    return true;
}

// ---- IBS/CBS ----

void TNFSeRClass::LerIniIBSCBSDPS(const IniFile& Ini, TIBSCBSDPS& g)
{
    const Secao r{Ini, QStringLiteral("IBSCBSDPS")};
    if (!r.existe())
        return;
    bool ok = false;
    g.finNFSe = StrTofinNFSe(r.t("finNFSe"));
    g.indFinal = StrToindFinal(r.t("indFinal"));
    g.cIndOp = r.t("cIndOp");
    g.tpOper = StrTotpOperGovNFSe(r.t("tpOper"));
    g.tpEnteGov = StrToTpEnteGov(r.t("tpEnteGov"));
    g.indDest = StrToindDest(r.t("indDest"));
    g.OperExterior = StrToIndicador(r.t("OperExterior", "0"));
    g.OperUF = r.t("OperUF");
    g.OperxCidade = r.t("OperxCidade");
    g.ConsumoPessoal = StrToIndicador(r.t("ConsumoPessoal", "0"));
    g.IndOpeOne = StrToIndicador(r.t("IndOpeOne", "0"));
    g.IdLocalIncidencia = StrToIdLocalIncidencia(r.t("IdLocalIncidencia", "0"));

    for (int i = 1; i <= ultimoIndice(2); ++i) {
        const QString ref = Secao{Ini, QStringLiteral("gRefNFSe") + indice(i, 2)}.t("refNFSe", "FIM");
        if (ref == u"FIM")
            break;
        g.gRefNFSe.New().refNFSe = ref;
    }

    if (const Secao d{Ini, QStringLiteral("Destinatario")}; d.existe()) {
        TDadosdaPessoa& p = g.dest;
        lerCampos<TDadosdaPessoa>(d, p, ini::kPessoaDocumento, FpAOwner);
        p.cNaoNIF = StrToNaoNIF(ok, d.t("cNaoNIF", "0"));
        p.xNome = d.t("RazaoSocial");
        lerCampos<Tender>(d, p.ender, ini::kLogradouro<Tender>, FpAOwner);
        p.ender.UF = d.t("UF");
        p.ender.endNac.CEP = d.t("CEP");
        p.ender.endNac.cMun = d.i("CodigoMunicipio");
        p.ender.endExt.xCidade = d.t("xMunicipio");
        p.ender.endExt.cPais = d.i("CodigoPais");
        lerCampos<TDadosdaPessoa>(d, p, ini::kPessoaContato, FpAOwner);
    }

    if (const Secao m{Ini, QStringLiteral("Imovel")}; m.existe()) {
        TDadosimovel& im = g.imovel;
        lerCampos<TDadosimovel>(m, im, ini::kImovel, FpAOwner);
        im.ender.CEP = m.t("CEP");
        lerCampos<TenderImovel>(m, im.ender, ini::kLogradouro<TenderImovel>, FpAOwner);
        lerCampos<TendExt>(m, im.ender.endExt, ini::kEnderecoExterior, FpAOwner);
    }
    LerIniValoresIBSCBS(Ini, g.valores);
}

void TNFSeRClass::LerIniValoresIBSCBS(const IniFile& Ini, Tvalorestrib& valores)
{
    bool ok = false;
    for (int i = 1; i <= ultimoIndice(4); ++i) {
        const Secao r{Ini, QStringLiteral("Documentos") + indice(i, 4)};
        const QString chave = r.t("chaveDFe");
        const QString nDocFiscal = r.t("nDocFiscal");
        const QString nDoc = r.t("nDoc");
        const QString xNome = r.t("xNome");
        if (chave.isEmpty() && nDocFiscal.isEmpty() && nDoc.isEmpty() && xNome.isEmpty())
            break;
        TdocumentosCollectionItem& d = valores.gReeRepRes.documentos.New();
        d.dFeNacional.tipoChaveDFe = StrTotipoChaveDFe(r.t("tipoChaveDFe"));
        d.dFeNacional.xtipoChaveDFe = r.t("xTipoChaveDFe");
        d.dFeNacional.ChaveDFe = chave;
        d.docFiscalOutro.cMunDocFiscal = r.i("cMunDocFiscal");
        d.docFiscalOutro.nDocFiscal = nDocFiscal;
        d.docFiscalOutro.xDocFiscal = r.t("xDocFiscal");
        d.docOutro.nDoc = nDoc;
        d.docOutro.xDoc = r.t("xDoc");
        d.fornec.CNPJCPF = r.t("CNPJCPF");
        d.fornec.NIF = r.t("NIF");
        d.fornec.cNaoNIF = StrToNaoNIF(ok, r.t("cNaoNIF"));
        d.fornec.xNome = xNome;
        d.dtEmiDoc = r.estrita("dtEmiDoc");
        d.dtCompDoc = r.estrita("dtCompDoc");
        d.tpReeRepRes = StrTotpReeRepRes(r.t("tpReeRepRes"));
        d.xTpReeRepRes = r.t("xTpReeRepRes");
        d.vlrReeRepRes = r.d("vlrReeRepRes");
    }

    const Secao r{Ini, QStringLiteral("gIBSCBS")};
    if (!r.existe())
        return;
    TgIBSCBS& g = valores.trib.gIBSCBS;
    LerCSTIBSCBS(r.t("CST"), g.CST, g.CSTOriginal);
    g.cClassTrib = r.t("cClassTrib");
    LerCCredPres(r.t("cCredPres"), g.cCredPres, g.cCredPresOriginal);
    if (const Secao t{Ini, QStringLiteral("gTribRegular")}; t.existe()) {
        LerCSTIBSCBS(t.t("CSTReg"), g.gTribRegular.CSTReg, g.gTribRegular.CSTRegOriginal);
        g.gTribRegular.cClassTribReg = t.t("cClassTribReg");
    }
    if (const Secao d{Ini, QStringLiteral("gDif")}; d.existe()) {
        g.gDif.pDifUF = d.d("pDifUF");
        g.gDif.pDifMun = d.d("pDifMun");
        g.gDif.pDifCBS = d.d("pDifCBS");
    }
}

void TNFSeRClass::LerIniIBSCBSNFSe(const IniFile& Ini, TIBSCBSNfse& g)
{
    const Secao r{Ini, QStringLiteral("IBSCBSNFSE")};
    if (!r.existe())
        return;
    g.cLocalidadeIncid = r.i("cLocalidadeIncid");
    g.xLocalidadeIncid = r.t("xLocalidadeIncid");
    g.pRedutor = r.d("pRedutor");
    if (const Secao v{Ini, QStringLiteral("IBSCBSValoresNFSE")}; v.existe()) {
        TvaloresIBSCBS& x = g.valores;
        x.vBC = v.d("vBC");
        x.vCalcReeRepRes = v.d("vCalcReeRepRes");
        x.uf.pIBSUF = v.d("pIBSUF");
        x.uf.pRedAliqUF = v.d("pRedAliqUF");
        x.uf.pAliqEfetUF = v.d("pAliqEfetUF");
        x.mun.pIBSMun = v.d("pIBSMun");
        x.mun.pRedAliqMun = v.d("pRedAliqMun");
        x.mun.pAliqEfetMun = v.d("pAliqEfetMun");
        x.fed.pCBS = v.d("pCBS");
        x.fed.pRedAliqCBS = v.d("pRedAliqCBS");
        x.fed.pAliqEfetCBS = v.d("pAliqEfetCBS");
    }
    const Secao tot{Ini, QStringLiteral("TotCIBS")};
    if (!tot.existe())
        return;
    TtotCIBS& t = g.totCIBS;
    t.vTotNF = tot.d("vTotNF");
    if (const Secao x{Ini, QStringLiteral("gTribRegularNFSe")}; x.existe()) {
        t.gTribRegular.pAliqEfeRegIBSUF = x.d("pAliqEfeRegIBSUF");
        t.gTribRegular.vTribRegIBSUF = x.d("vTribRegIBSUF");
        t.gTribRegular.pAliqEfeRegIBSMun = x.d("pAliqEfeRegIBSMun");
        t.gTribRegular.vTribRegIBSMun = x.d("vTribRegIBSMun");
        t.gTribRegular.pAliqEfeRegCBS = x.d("pAliqEfeRegCBS");
        t.gTribRegular.vTribRegCBS = x.d("vTribRegCBS");
    }
    if (const Secao x{Ini, QStringLiteral("gTribCompraGov")}; x.existe()) {
        t.gTribCompraGov.pIBSUF = x.d("pIBSUF");
        t.gTribCompraGov.vIBSUF = x.d("vIBSUF");
        t.gTribCompraGov.pIBSMun = x.d("pIBSMun");
        t.gTribCompraGov.vIBSMun = x.d("vIBSMun");
        t.gTribCompraGov.pCBS = x.d("pCBS");
        t.gTribCompraGov.vCBS = x.d("vCBS");
    }
    if (const Secao x{Ini, QStringLiteral("TotgIBS")}; x.existe()) {
        t.gIBS.vIBSTot = x.d("vIBSTot");
        t.gIBS.gIBSCredPres.pCredPresIBS = x.d("pCredPresIBS");
        t.gIBS.gIBSCredPres.vCredPresIBS = x.d("vCredPresIBS");
        t.gIBS.gIBSUFTot.vDifUF = x.d("vDifUF");
        t.gIBS.gIBSUFTot.vIBSUF = x.d("vIBSUF");
        t.gIBS.gIBSMunTot.vDifMun = x.d("vDifMun");
        t.gIBS.gIBSMunTot.vIBSMun = x.d("vIBSMun");
    }
    if (const Secao x{Ini, QStringLiteral("TotgCBS")}; x.existe()) {
        t.gCBS.vDifCBS = x.d("vDifCBS");
        t.gCBS.vCBS = x.d("vCBS");
        t.gCBS.gCBSCredPres.pCredPresCBS = x.d("pCredPresCBS");
        t.gCBS.gCBSCredPres.vCredPresCBS = x.d("vCredPresCBS");
    }
}

} // namespace kiv::fiscal::nfse
