#pragma once

// A bank web service's answer for one boleto, in a form that does not depend on the bank.
// Every object owns what it holds; copies never share.

#include "BoletoEnums.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace kiv::finance::boleto {

struct TZUDaBoletoHeader {
    QString Versao, Autenticacao, Usuario_Servico, Usuario;
    TOperacao Operacao = TOperacao::tpInclui;
    int Indice = 0;
    QString Sistema_Origem, Id_Origem;
    QDateTime Data_Hora;
    QString Id_Processo, CNPJCPF_Beneficiario;

    // An empty value never clears what is there.
    [[nodiscard]] const QString& Agencia() const { return m_agencia; }
    void setAgencia(const QString& v) { if (!v.isEmpty()) m_agencia = v; }
    [[nodiscard]] const QString& ContaCorrente() const { return m_contaCorrente; }
    void setContaCorrente(const QString& v) { if (!v.isEmpty()) m_contaCorrente = v; }

    void Assign(const TZUDaBoletoHeader& o);

private:
    QString m_agencia, m_contaCorrente;
};

struct TZUDaBoletoControleNegocial {
    QString OriRetorno, CodRetorno, NSU, Retorno;
};

struct TZUDaBoletoComprovante {
    QDateTime Data;
    QString Hora;
};

struct TZUDaBoletoIDBoleto {
    QString IDBoleto, CodBarras, LinhaDig, NossoNum, URL, URLPDF;
};

struct TZUDaBoletoSacadoRet {
    TZUDaPessoa Pessoa = TZUDaPessoa::pFisica;
    QString NomeSacado, CNPJCPF, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP, Email, Fone;
};

struct TZUDaBoletoSacadoAvalistaRet {
    TZUDaPessoa Pessoa = TZUDaPessoa::pFisica;
    QString NomeAvalista, CNPJCPF;
};

struct TZUDaBoletoTituloRet {
    using Currency = platform::Decimal;
    QString CodBarras, LinhaDig, URL, Instrucao1, Instrucao2, Instrucao3;
    int Parcela = 0;
    Currency PercentualMulta;
    bool MultaValorFixo = false;
    QString SeuNumero;
    TZUDaTipoDiasIntrucao TipoDiasProtesto = TZUDaTipoDiasIntrucao::diCorridos;
    QDate Vencimento, DataDocumento;
    QString NumeroDocumento, EspecieDoc;
    TZUDaAceiteTitulo Aceite = TZUDaAceiteTitulo::atSim;
    QDateTime DataProcessamento;
    QString NossoNumero, NossoNumeroCorrespondente, UsoBanco, Carteira, EspecieMod;
    Currency ValorDocumento;
    QStringList Mensagem, Informativo, Instrucoes;
    TZUDaBoletoSacadoRet Sacado;
    TZUDaBoletoSacadoAvalistaRet SacadoAvalista;
    QDate DataCredito, DataAbatimento, DataDesconto, DataDesconto2, DataDesconto3, DataMoraJuros, DataMulta,
        DataProtesto;
    int DiasDeProtesto = 0;
    QDate DataBaixa;
    QString HoraBaixa;
    QDate DataLimitePagto;
    Currency ValorDespesaCobranca, ValorAbatimento, valorAbatimentoTituloCobranca, ValorDesconto, ValorDesconto2,
        ValorDesconto3, ValorMoraJuros, ValorMulta, ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos,
        ValorRecebido;
    QString CodigoMora;
    TZUDaCarteiraEnvio CarteiraEnvio = TZUDaCarteiraEnvio::tceCedente;
    TZUDaCodigoNegativacao CodigoNegativacao = TZUDaCodigoNegativacao::cnNenhum;
    TZUDaCodigoDesconto CodigoDesconto = TZUDaCodigoDesconto::cdSemDesconto;
    TZUDaCodigoJuros CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
    TZUDaCodigoMulta CodigoMulta = TZUDaCodigoMulta::cmValorFixo;
    Currency ValorPago;
    TZUDaCaracTitulo CaracTitulo = TZUDaCaracTitulo::tcSimples;
    TTipo_Pagamento TipoPagamento = TTipo_Pagamento::tpAceita_Qualquer_Valor;
    int QtdePagamentoParcial = 0, QtdeParcelas = 0;
    Currency ValorMinPagamento, ValorMaxPagamento, PercentualMinPagamento, PercentualMaxPagamento;
    int Modalidade = 0;
    QString CodigoCliente;
    QDate DataRegistro;
    Currency ValorAtual;
    QString Contrato, CodigoEstadoTituloCobranca, CodigoCanalTituloCobranca, EstadoTituloCobranca,
        CodigoOcorrenciaCartorio;
    QDate DataMovimento;
    QString EMV, UrlPix, TxId;
    Currency ValorTarifa;
    TZUDaResponEmissao ResponsavelPelaEmissao = TZUDaResponEmissao::tbCliEmite;
    int LiquidadoBanco = 0;

    // Everything but the fee, the write-down of the charge, the registry-office code and who issues.
    void Assign(const TZUDaBoletoTituloRet& o);
};

struct TZUDaBoletoDadosRet {
    TZUDaBoletoControleNegocial ControleNegocial;
    TZUDaBoletoComprovante Comprovante;
    QString Excecao;
    TZUDaBoletoIDBoleto IDBoleto;
    TZUDaBoletoTituloRet TituloRet;

    void Assign(const TZUDaBoletoDadosRet& o);
};

struct TZUDaBoletoRejeicao {
    QString Campo, Mensagem, Valor, Codigo, Versao, Ocorrencia;
};

// Owns its items; references stay valid as it grows.
template <typename T>
class TListaDonaZUDa {
public:
    T& Add() { return *m_items.emplace_back(std::make_unique<T>()); }
    [[nodiscard]] T& Objects(int i) const { return *m_items.at(static_cast<size_t>(i)); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

using TZUDaBoletoListaRejeicao = TListaDonaZUDa<TZUDaBoletoRejeicao>;

class TZUDaBoletoRetornoWS {
public:
    TZUDaBoletoRetornoWS() = default;
    TZUDaBoletoRetornoWS(const TZUDaBoletoRetornoWS&) = delete;
    TZUDaBoletoRetornoWS& operator=(const TZUDaBoletoRetornoWS&) = delete;

    TZUDaBoletoHeader Header;
    QString CodRetorno, OriRetorno, MsgRetorno;
    TZUDaBoletoDadosRet DadosRet;
    int HTTPResultCode = 0;
    QString JSON, JSONEnvio;
    bool indicadorContinuidade = false;
    int proximoIndice = 0;
    // The step's outcome (registration, change, write-off, cancellation); Consultado when it came
    // from the bank's query of the title; Motivo says why it is not known, or why nothing went out.
    TZUDaDesfechoWS Desfecho = TZUDaDesfechoWS::dwsNenhum;
    bool Consultado = false;
    QString Motivo;

    [[nodiscard]] TZUDaBoletoListaRejeicao& ListaRejeicao() { return m_rejeicoes; }
    [[nodiscard]] const TZUDaBoletoListaRejeicao& ListaRejeicao() const { return m_rejeicoes; }
    TZUDaBoletoRejeicao& CriarRejeicaoLista() { return m_rejeicoes.Add(); }

    // The request text stays; the source's rejections are added after those already held.
    void Assign(const TZUDaBoletoRetornoWS& o);

private:
    TZUDaBoletoListaRejeicao m_rejeicoes;
};

using TListaZUDaBoletoRetornoWS = TListaDonaZUDa<TZUDaBoletoRetornoWS>;

} // namespace kiv::finance::boleto
