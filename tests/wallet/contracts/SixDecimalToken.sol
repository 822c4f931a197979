// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// A minimal ERC-20 with 6 decimals, deployed by the wallet tests on a local
// Ethereum node. The whole supply goes to the deployer.
contract SixDecimalToken {
    string public constant name = "Six Decimal Token";
    string public constant symbol = "SIX";
    uint8 public constant decimals = 6;
    uint256 public totalSupply;
    mapping(address => uint256) public balanceOf;

    event Transfer(address indexed from, address indexed to, uint256 value);

    constructor(uint256 supply) {
        totalSupply = supply;
        balanceOf[msg.sender] = supply;
        emit Transfer(address(0), msg.sender, supply);
    }

    function transfer(address to, uint256 value) external returns (bool) {
        require(to != address(0), "zero recipient");
        uint256 held = balanceOf[msg.sender];
        require(held >= value, "balance too low");
        unchecked {
            balanceOf[msg.sender] = held - value;
        }
        balanceOf[to] += value;
        emit Transfer(msg.sender, to, value);
        return true;
    }
}
