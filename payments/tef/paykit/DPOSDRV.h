// The PayKit TEF library's entry points and the callbacks it drives the dialogue through, as C
// declarations of the shared library the vendor ships.
#pragma once

extern "C" {

// These are pointer types, not prototypes: calls go through untyped pointers cast to them, so the
// compiler cannot compare them with the library. A wrong parameter list here still compiles and
// then breaks the call.
typedef void (*PK_CbTexto)(const char* texto);
typedef void (*PK_CbVazio)();
typedef int (*PK_CbPergunta)(const char* texto);
// The buffer comes without its size, so an implementation has to know the limit from elsewhere and
// leave room for the terminating zero.
typedef int (*PK_CbEntrada)(const char* titulo, char* buffer);
typedef int (*PK_CbEntraCodigoSeguranca)(const char* titulo, char* buffer, int tamanho);
typedef int (*PK_CbSelecionaOpcao)(const char* titulo, const char* opcoes, int* opcao);
typedef int (*PK_CbEntraValor)(const char* titulo, char* buffer, const char* minimo, const char* maximo);
typedef int (*PK_CbEntraNumero)(const char* titulo, char* buffer, const char* minimo, const char* maximo,
                                int tamMinimo, int tamMaximo, int tamExato);
typedef int (*PK_CbSemArgumento)();
typedef int (*PK_CbInteiro)(int valor);
// The maximum length is text here, whereas PK_CbEntraCodigoSeguranca takes an int; it must be
// converted before it can bound a write.
typedef int (*PK_CbEntraString)(const char* titulo, char* buffer, const char* tamMaximo);
typedef int (*PK_CbConsultaAVS)(char*, char*, char*, char*, char*, char*, char*);
typedef int (*PK_CbMensagemAdicional)(const char* texto);
typedef int (*PK_CbSelecionaPlanos)(char*, char*, char*, char*, char*, char*, char*, char*, char*, char*, char*);
typedef int (*PK_CbSelecionaPlanosEx)(char*, char*);
typedef int (*PK_CbEntraValorEspecial)(const char* titulo, char* buffer, const char* limites);
typedef int (*PK_CbComandos)(const char* comando, char* reservado);

// controle is not const, so the call can write to it, while PK_Controle below takes it as const
// input. The caller provides the storage and no size is passed.
typedef int (*PK_Venda)(const char* valor, const char* cupom, char* controle);
typedef int (*PK_VendaQRCode)(const char* valor, const char* cupom, char* controle, const char* parametros);
typedef int (*PK_Controle)(const char* controle);
typedef int (*PK_Buffer)(char* buffer);
typedef int (*PK_Nada)();
typedef int (*PK_ConsultaTransacao)(const char* empresa, const char* loja, const char* pdv, const char* consulta,
                                    char* resposta, char* mensagem);
typedef int (*PK_Identificacao)(const char* nome, const char* versao, const char* capacidades);
typedef int (*PK_Inteiro)(int valor);
typedef int (*PK_DefineParametro)(int codigo, const char* valor, int tamanho);
typedef int (*PK_Texto)(const char* texto);
typedef int (*PK_EmpresaLojaPDV)(const char* empresa, const char* loja, const char* pdv);
typedef int (*PK_BuscaCertificado)(const char* url, const char* pasta);
typedef int (*PK_Especial)(int codigo, char* dados);
typedef int (*PK_FuncoesAdministrativas)(const char* valor, const char* cupom, const char* reservado, char* controle);
typedef int (*PK_CreditoCompleta)(const char* valor, const char* cupom, char* controle, const char* tipoOperacao,
                                  const char* parcelas, const char* valorParcela, const char* taxaServico,
                                  const char* permiteAlteracao, const char* reservado);
typedef int (*PK_DebitoCompleta)(const char* valor, const char* cupom, char* controle, const char* tipoOperacao,
                                 const char* parcelas, const char* sequencia, const char* dataDebito,
                                 const char* valorParcela, const char* taxaServico, const char* permiteAlteracao,
                                 const char* reservado);
// Returns a pointer instead of filling a caller's buffer. The type does not say how long the text
// lives, so copy it before making another library call.
typedef const char* (*PK_LogJson)(const char* controle);
typedef int (*PK_DadosEmpresaLoja)(const char* cnpj, char* empresa, char* loja);
// Passing the callback as void* erases its type, so registering one with the wrong signature
// compiles. The pairing of entry point and callback type has to be kept by hand.
typedef int (*PK_Registro)(void* callback);

} // extern "C"
