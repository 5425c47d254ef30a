-- Delivery addresses of the company, printed on the warranty order sheet (the first row).
create table empresa_endereco (
  id_empresa_endereco serial primary key,
  razaosocial varchar(65),
  endereco varchar(60),
  numero varchar(10),
  complemento varchar(30),
  bairro varchar(40),
  cidade varchar(40),
  uf char(2),
  cep varchar(8),
  telefone1 varchar(15),
  email varchar(60),
  fantasia varchar(50),
  fantasia_curto varchar(20),
  telefone2 varchar(15),
  fax varchar(15),
  contato varchar(20),
  cnpj varchar(14),
  inscest varchar(14),
  inscmun varchar(14)
);
